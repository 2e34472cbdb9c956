/ sparkles trailing behind a flying bonus item /
DATA Texture Resource\spark.pic
DATA Size 240; DATA EmitCount 3
DATA SrcBlend 5; DATA DestBlend 2
DATA EmitterDir 0 -1 0; DATA EmitterUp 0 0 1; DATA EmitterSize 2 0 0
DATA Speed 0.4; DATA SpeedFuzzy 0.8; DATA Damping 0.04; DATA Mass 60
DATA ParticleSize 3; DATA SizeFuzzy 2; DATA Age 0.7; DATA DecayLimit 0.6
DATA InitColor 255 245 170; DATA FinalColor 255 140 60
ADD ConeEmitter Emitter
ADD SimpleForce Action; ADD Gravity Action; ADD SimpleDecay Action
ADD SimpleKiller Killer
ADD PointRender2D Renderer
