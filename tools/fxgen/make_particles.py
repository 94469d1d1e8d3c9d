# Writes the game's four particle emitter files (XML plists) under res/.
import sys
root = sys.argv[1]

def plist(keys):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    for k, v in keys:
        if isinstance(v, str):
            out.append(f'    <key>{k}</key>\n    <string>{v}</string>')
        elif isinstance(v, int):
            out.append(f'    <key>{k}</key>\n    <integer>{v}</integer>')
        else:
            out.append(f'    <key>{k}</key>\n    <real>{v:g}</real>')
    out += ['</dict>', '</plist>', '']
    return '\n'.join(out)

def colour(prefix, r, g, b, a):
    return [(prefix + 'Red', float(r)), (prefix + 'Green', float(g)), (prefix + 'Blue', float(b)), (prefix + 'Alpha', float(a))]

def emitter(duration, maxp, rate, life, lifeVar, angle, angleVar, speed, speedVar, gravity, posVar,
            size, sizeVar, endSize, endSizeVar, spin, spinVar, endSpin, endSpinVar,
            start, startVar, end, endVar, additive, positionType, texture, extra=()):
    k = [('emitterType', 0.0), ('duration', float(duration)), ('maxParticles', maxp), ('emissionRate', float(rate)),
         ('particleLifespan', float(life)), ('particleLifespanVariance', float(lifeVar)),
         ('angle', float(angle)), ('angleVariance', float(angleVar)),
         ('speed', float(speed)), ('speedVariance', float(speedVar)),
         ('gravityx', float(gravity[0])), ('gravityy', float(gravity[1])),
         ('radialAcceleration', 0.0), ('radialAccelVariance', 0.0),
         ('tangentialAcceleration', 0.0), ('tangentialAccelVariance', 0.0),
         ('sourcePositionx', 0.0), ('sourcePositiony', 0.0),
         ('sourcePositionVariancex', float(posVar[0])), ('sourcePositionVariancey', float(posVar[1])),
         ('startParticleSize', float(size)), ('startParticleSizeVariance', float(sizeVar)),
         ('finishParticleSize', float(endSize)), ('finishParticleSizeVariance', float(endSizeVar)),
         ('rotationStart', float(spin)), ('rotationStartVariance', float(spinVar)),
         ('rotationEnd', float(endSpin)), ('rotationEndVariance', float(endSpinVar))]
    k += colour('startColor', *start) + colour('startColorVariance', *startVar)
    k += colour('finishColor', *end) + colour('finishColorVariance', *endVar)
    k += [('blendFuncSource', 770), ('blendFuncDestination', 1 if additive else 771),
          ('positionType', positionType), ('textureFileName', texture)]
    k += list(extra)
    return plist(k)

files = {
    # A short golden burst of spinning stars that falls a little and fades (the game removes it when done).
    'starsflash.plist': emitter(0.1, 24, 240, 0.6, 0.2, 90, 180, 180, 60, (0, -200), (4, 4),
                                24, 8, 4, 2, 0, 90, 180, 90,
                                (1, 0.88, 0.35, 1), (0, 0.08, 0.2, 0), (1, 0.6, 0.1, 0), (0, 0.1, 0.1, 0),
                                True, 0, 'particles/star.png'),
    # Stars twinkling along the top of the level screen, drifting slowly down, for as long as the level runs.
    'starFlash.plist': emitter(-1, 40, 14, 1.8, 0.6, 270, 25, 12, 8, (0, -6), (170, 18),
                               14, 8, 2, 1, 0, 45, 90, 45,
                               (1, 0.92, 0.55, 0.9), (0, 0.05, 0.2, 0.1), (1, 0.8, 0.4, 0), (0, 0, 0, 0),
                               True, 0, 'particles/star.png'),
    # The glowing trail behind a flying shot: soft sparks left where the shot was, fading fast.
    'mytest2.plist': emitter(-1, 60, 160, 0.35, 0.1, 90, 180, 18, 10, (0, 0), (3, 3),
                             22, 4, 4, 2, 0, 0, 0, 0,
                             (0.45, 0.75, 1, 0.6), (0.1, 0.1, 0, 0.1), (0.8, 0.9, 1, 0), (0, 0, 0, 0),
                             True, 0, 'particles/spark.png'),
    # Snow on the start screen: flakes spread across the width, falling and swaying, fading near the bottom.
    'snowdown.plist': emitter(-1, 140, 16, 8, 2, 270, 12, 55, 18, (5, -3), (260, 20),
                              10, 5, 8, 3, 0, 180, 180, 180,
                              (1, 1, 1, 0.9), (0, 0, 0, 0.1), (0.95, 0.97, 1, 0.2), (0, 0, 0, 0.1),
                              False, 0, 'particles/snowflake.png'),
}
for name, text in files.items():
    with open(f'{root}/res/{name}', 'w') as f:
        f.write(text)
