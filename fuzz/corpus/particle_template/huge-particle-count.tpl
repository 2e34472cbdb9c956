DATA Texture Resource\spark.pic
DATA Size 50000000; DATA EmitCount 50000000
ADD ConeEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
