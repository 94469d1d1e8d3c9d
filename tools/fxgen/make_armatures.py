# Writes the game's skeletal animations (res/anim/README.md describes the format).
import json, math, sys
root = sys.argv[1]

def key(frame, **kw):
    k = {'frame': frame}
    k.update(kw)
    return k

def write(path, armature):
    doc = {'frameRate': 60, 'armatures': [armature]}
    text = json.dumps(doc, indent=1, separators=(',', ': '))
    with open(f'{root}/{path}', 'w') as f:
        f.write(text + '\n')

def launcher_cat(n):
    p = f'cat{n}_'
    bones = [
        {'name': 'root'},
        {'name': 'body', 'parent': 'root', 'image': p + 'body.png', 'position': [0, 50], 'pivot': [0.5, 1], 'z': 0},
        {'name': 'tail', 'parent': 'body', 'image': p + 'tail.png', 'position': [12, -42], 'pivot': [0, 0], 'z': -1},
        {'name': 'head', 'parent': 'body', 'image': p + 'head.png', 'position': [0, -4], 'pivot': [0.5, 0], 'z': 2},
        {'name': 'paw_l', 'parent': 'body', 'image': p + 'paw_l.png', 'position': [-10, -44], 'z': 3},
        # The aiming arm: a shoulder bone whose paw hangs 24 below it at rest and points where the cat aims.
        {'name': 'aim', 'parent': 'body', 'position': [10, -20], 'z': 3},
        {'name': 'paw_r', 'parent': 'aim', 'image': p + 'paw_r.png', 'position': [0, -24], 'z': 3},
    ]
    # Idle: breathing head, swaying tail, a blink; seamless over 120 frames.
    wait = {'name': 'wait', 'frames': 121, 'loop': True, 'durationTo': 6, 'bones': {
        'head': [key(0, tween='sineInOut'), key(60, position=[0, -1.5], rotation=-3, tween='sineInOut'), key(120)],
        'tail': [key(0, rotation=-10, tween='sineInOut'), key(60, rotation=12, tween='sineInOut'), key(120, rotation=-10)],
        'body': [key(0, tween='sineInOut'), key(60, scale=[1.03, 0.98], tween='sineInOut'), key(120)],
    }}
    wait['bones']['head'] = [key(0, tween='sineInOut'), key(60, position=[0, -1.5], rotation=-3, tween='sineInOut'),
                             key(96, image=p + 'head_blink.png', position=[0, -0.6], rotation=-1.2),
                             key(102, position=[0, -0.4], rotation=-0.8, image=p + 'head.png'), key(120)]
    # Aiming: frame f points (f − 30) × 2 degrees from straight up (frame 0: 60° left, 30: up, 60: 60° right).
    sight = {'name': 'sight', 'frames': 61, 'loop': False, 'bones': {
        'aim': [key(0, rotation=120), key(60, rotation=240)],
        'head': [key(0, rotation=-22), key(60, rotation=22)],
        'tail': [key(0, rotation=15), key(60, rotation=-15)],
    }}
    # Throw: the paw swings up and flicks, the body leans in, then everything settles.
    throw = {'name': 'throw', 'frames': 25, 'loop': False, 'durationTo': 2, 'bones': {
        'aim': [key(0, rotation=150, tween='quadOut'), key(6, rotation=190, tween='quadIn'), key(12, rotation=100, tween='sineInOut'), key(24)],
        'body': [key(0, tween='quadOut'), key(6, scale=[1.06, 0.94], tween='quadIn'), key(12, scale=[0.97, 1.04], tween='sineOut'), key(24)],
        'head': [key(0), key(6, position=[0, -3], tween='backOut'), key(14, position=[0, 2]), key(24)],
        'tail': [key(0), key(8, rotation=25), key(24)],
    }}
    # Fail: the head droops with closed eyes, the tail falls; the pose is held.
    fail = {'name': 'fail', 'frames': 41, 'loop': False, 'durationTo': 6, 'bones': {
        'head': [key(0, tween='sineInOut'), key(20, position=[0, -6], rotation=14, image=p + 'head_blink.png', tween='sineOut'), key(40, position=[0, -7], rotation=12)],
        'body': [key(0, tween='sineInOut'), key(20, scale=[1.04, 0.95]), key(40, scale=[1.04, 0.95])],
        'tail': [key(0, tween='sineInOut'), key(30, rotation=55), key(40, rotation=55)],
        'paw_l': [key(0), key(20, position=[0, -2]), key(40, position=[0, -2])],
    }}
    # Victory: jumps with both paws up, round and round.
    victory = {'name': 'victory', 'frames': 37, 'loop': True, 'durationTo': 4, 'bones': {
        'root': [key(0, tween='quadOut'), key(12, position=[0, 18], tween='quadIn'), key(24, scale=[1.1, 0.9], tween='sineOut'), key(30), key(36)],
        'aim': [key(0, rotation=170), key(12, rotation=200), key(24, rotation=170), key(36, rotation=170)],
        'paw_l': [key(0, position=[-4, 40]), key(12, position=[-8, 46]), key(24, position=[-4, 40]), key(36, position=[-4, 40])],
        'head': [key(0, image=p + 'head_blink.png'), key(12, rotation=-8), key(24, rotation=6), key(36)],
        'tail': [key(0, rotation=-15), key(18, rotation=20), key(36, rotation=-15)],
    }}
    # The paw stays upright whatever the arm does: it turns back by the arm's own rotation.
    for m in (sight, throw, victory):
        m['bones']['paw_r'] = [dict(k, rotation=-k.get('rotation', 0)) for k in m['bones']['aim']]
    write(f'res/anim/cat{n}.ExportJson', {
        'name': f'cat{n}', 'box': [-40, 0, 80, 104], 'bones': bones,
        'movements': [wait, sight, throw, fail, victory]})

def little_cat():
    p = 'littlecat_'
    bones = [
        {'name': 'root'},
        {'name': 'body', 'parent': 'root', 'image': p + 'body.png', 'position': [0, 27], 'pivot': [0.5, 1]},
        {'name': 'tail', 'parent': 'body', 'image': p + 'tail.png', 'position': [6, -23], 'pivot': [0, 0], 'z': -1},
        {'name': 'head', 'parent': 'body', 'image': p + 'head.png', 'position': [0, -2], 'pivot': [0.5, 0], 'z': 2},
        {'name': 'paw_l', 'parent': 'body', 'image': p + 'paw.png', 'position': [-5, -24], 'z': 3},
        {'name': 'paw_r', 'parent': 'body', 'image': p + 'paw.png', 'position': [5, -24], 'z': 3},
    ]
    up = 16  # paws raised beside the head
    ing = {'name': 'catboy_ing', 'frames': 61, 'loop': True, 'durationTo': 4, 'bones': {
        # Trapped: waving for help, one paw and then the other, the head swaying.
        'paw_l': [key(0, tween='sineInOut'), key(15, position=[-3, up], tween='sineInOut'), key(30), key(60)],
        'paw_r': [key(0), key(30, tween='sineInOut'), key(45, position=[3, up], tween='sineInOut'), key(60)],
        'head': [key(0, rotation=-6, tween='sineInOut'), key(30, rotation=6, tween='sineInOut'), key(60, rotation=-6)],
        'tail': [key(0, rotation=-8, tween='sineInOut'), key(30, rotation=10, tween='sineInOut'), key(60, rotation=-8)],
    }}
    cry = {'name': 'catboy_cry', 'frames': 61, 'loop': False, 'durationTo': 4, 'bones': {
        # Crying: tearful face shaking, paws at the eyes.
        'head': [key(0, image=p + 'head_cry.png', rotation=-7), key(10, rotation=7), key(20, rotation=-7), key(30, rotation=7),
                 key(40, rotation=-7), key(50, rotation=7), key(60, rotation=0)],
        'paw_l': [key(0, position=[3, 20]), key(60, position=[3, 20])],
        'paw_r': [key(0, position=[-3, 20]), key(60, position=[-3, 20])],
        'body': [key(0), key(10, scale=[1, 0.96]), key(20), key(30, scale=[1, 0.96]), key(40), key(50, scale=[1, 0.96]), key(60)],
    }}
    sky = {'name': 'catboy_sky', 'frames': 21, 'loop': True, 'durationTo': 3, 'bones': {
        # Falling: paws flung up, tail up, a little flail.
        'paw_l': [key(0, position=[-4, 22]), key(10, position=[-6, 24]), key(20, position=[-4, 22])],
        'paw_r': [key(0, position=[4, 22]), key(10, position=[6, 20]), key(20, position=[4, 22])],
        'tail': [key(0, rotation=-40), key(10, rotation=-25), key(20, rotation=-40)],
        'root': [key(0, rotation=-6, tween='sineInOut'), key(10, rotation=6, tween='sineInOut'), key(20, rotation=-6)],
        'head': [key(0, image=p + 'head_blink.png'), key(20, image=p + 'head_blink.png')],
    }}
    sky_ground = {'name': 'catboy_sky_Ground', 'frames': 25, 'loop': False, 'durationTo': 0, 'bones': {
        # Landing: squash on touch-down, spring back.
        'root': [key(0, scale=[1.25, 0.75], tween='backOut'), key(12), key(24)],
        'paw_l': [key(0, position=[-2, -1]), key(12), key(24)],
        'paw_r': [key(0, position=[2, -1]), key(12), key(24)],
        'head': [key(0, image=p + 'head_blink.png'), key(8, image=p + 'head.png'), key(24)],
    }}
    ing_ground = {'name': 'catboy_ing_Ground', 'frames': 121, 'loop': True, 'durationTo': 4, 'bones': {
        # On the ground: sitting happily, tail swaying, blinking now and then.
        'tail': [key(0, rotation=-10, tween='sineInOut'), key(60, rotation=14, tween='sineInOut'), key(120, rotation=-10)],
        'head': [key(0, tween='sineInOut'), key(60, rotation=4, tween='sineInOut'), key(90, image=p + 'head_blink.png', rotation=2),
                 key(96, image=p + 'head.png', rotation=1.6), key(120)],
    }}
    cheer = {'name': 'catboy_Ground', 'frames': 31, 'loop': True, 'durationTo': 3, 'bones': {
        # Cheering after a win: hopping with both paws up.
        'root': [key(0, tween='quadOut'), key(10, position=[0, 12], tween='quadIn'), key(20, scale=[1.12, 0.88], tween='sineOut'), key(26), key(30)],
        'paw_l': [key(0, position=[-3, up]), key(10, position=[-5, up + 4]), key(20, position=[-3, up]), key(30, position=[-3, up])],
        'paw_r': [key(0, position=[3, up]), key(10, position=[5, up + 4]), key(20, position=[3, up]), key(30, position=[3, up])],
        'head': [key(0, image=p + 'head_blink.png'), key(30)],
        'tail': [key(0, rotation=-20), key(15, rotation=15), key(30, rotation=-20)],
    }}
    write('res/anim/littlecat.ExportJson', {
        'name': 'littlecat', 'box': [-20, 0, 40, 58], 'bones': bones,
        'movements': [ing, cry, sky, sky_ground, ing_ground, cheer]})

def keyfly():
    write('res/keyfly.ExportJson', {
        'name': 'keyfly', 'box': [-32, -32, 64, 64],
        'bones': [
            {'name': 'glow', 'image': 'texiaog_erasestar.png', 'opacity': 160, 'z': -1},
            {'name': 'key', 'image': 'keyfly_key.png'},
        ],
        'movements': [{'name': 'fly', 'frames': 121, 'loop': True, 'durationTo': 0, 'bones': {
            # The key hovers: it bobs and rocks while a star glints behind it.
            'key': [key(0, tween='sineInOut'), key(30, position=[0, 8], rotation=-10, tween='sineInOut'), key(60, tween='sineInOut'),
                    key(90, position=[0, 8], rotation=10, tween='sineInOut'), key(120)],
            'glow': [key(0, scale=0.6, opacity=60, tween='sineInOut'), key(30, scale=1.1, rotation=45, opacity=200, tween='sineInOut'),
                     key(60, scale=0.6, rotation=90, opacity=60, tween='sineInOut'), key(90, scale=1.1, rotation=135, opacity=200, tween='sineInOut'),
                     key(120, scale=0.6, rotation=180, opacity=60)],
        }}]})

def marker():
    write('res/anim/NewAnimation.ExportJson', {
        'name': 'NewAnimation', 'box': [-40, -40, 80, 80],
        'bones': [{'name': 'ring', 'image': 'map_ring.png', 'position': [0, 0], 'pivot': [0.5, 0.5]}],
        'movements': [{'name': 'Animation1', 'frames': 41, 'loop': True, 'bones': {
            # A glowing ring around the reached level's button breathes in and out; its middle stays clear
            # so the level's number shows.
            'ring': [key(0, scale=0.96, opacity=200, tween='sineInOut'), key(20, scale=1.1, opacity=255, tween='sineInOut'),
                     key(40, scale=0.96, opacity=200)],
        }}]})

for n in range(5):
    launcher_cat(n)
little_cat()
keyfly()
marker()
