/ a burst of sparks where a bonus item was collected /
DATA Texture Resource\spark.pic
DATA Size 80; DATA EmitCount 60
DATA SrcBlend 5; DATA DestBlend 2
DATA EmitterDir 0 -1 0; DATA EmitterUp 0 0 1; DATA EmitterSize 6 0 0
DATA Speed 2.5; DATA SpeedFuzzy 3; DATA Damping 0.05; DATA Mass -35
DATA ParticleSize 4; DATA SizeFuzzy 3; DATA Age 1.1; DATA DecayLimit 0.5
DATA InitColor 255 230 120; DATA FinalColor 255 70 170
ADD ConeEmitter Emitter
ADD SimpleForce Action; ADD Gravity Action; ADD SimpleDecay Action; ADD FadeIn Action
ADD SimpleKiller Killer
ADD PointRender2D Renderer
