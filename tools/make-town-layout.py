#!/usr/bin/env python3
"""Builds the town of the level scene: the "Level" object of assets/scenes/3D Demo Scene.json
(streets, houses, the market square, the canal, the old town with its rooftops and clock
tower, the town wall, the hills beyond, and every gem, checkpoint, spawn point, enemy, hazard
and level object in it), and the route a player takes through all gems in their activation
order (tests/fixtures/town-route.json), which the level's tests walk.

The rest of the scene file (camera, player, HUD, controller, tutorial area) is kept as it is,
except the controller's links to the gem container and spawn points, the player's and the
camera's start and the sky's fog. Run from anywhere; commit the results.

Units are metres on a 0.5 m grid; the camera looks north (-z) from 7 m behind the player, so
the routes keep tall things out of the 7 m south of every place the player goes."""

import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENE = os.path.join(ROOT, "assets", "scenes", "3D Demo Scene.json")
ROUTE = os.path.join(ROOT, "tests", "fixtures", "town-route.json")


def hexcolour(h, a=None):
    c = [round(int(h[i:i + 2], 16) / 255, 3) for i in (1, 3, 5)]
    return c + [a] if a is not None else c


# The palette (docs/palette.md): what the player can stand on, walls, roofs, wood, danger.
GRASS, COBBLES, PAVEMENT = hexcolour("#7BC86C"), hexcolour("#C9B79C"), hexcolour("#D9D4CC")
CREAM, TERRACOTTA, SKYBLUE, MINT = (hexcolour(h) for h in ("#F2E6D0", "#D9825B", "#8EC5E8", "#A8DDBE"))
ROOF_RED, SLATE, TEAL = hexcolour("#C8463D"), hexcolour("#5B6C7D"), hexcolour("#3F9A8F")
PLANKS, DARK_WOOD = hexcolour("#A0703C"), hexcolour("#6E4A26")
STONE, DARK_STONE = [0.78, 0.75, 0.7], [0.58, 0.56, 0.53]
WATER = hexcolour("#2F8FD8", 0.6)
HILL = [0.45, 0.68, 0.4]


def texture(name):
    """A town texture once it exists, so the town draws before and after the textures land."""
    path = os.path.join(ROOT, "assets", "textures", "town", name + ".png")
    return "textures/town/" + name + ".png" if os.path.exists(path) else None


def material(colour, tex=None, tiles=None, **flags):
    m = {"color": colour}
    t = texture(tex) if tex else None
    if t:
        m["texture"] = t
        if tiles:
            m["scale"] = tiles
    m.update(flags)
    return m


def box(name, centre, size, colour, tex=None, solid=True, shadows=True, mesh="box", rotation=None, tag=None):
    """A block: a mesh the size of the object, with a box collider of the same size."""
    tiles = None
    if tex:
        # One texture repeat per 2 m, so patterns keep their size: across the top of a flat
        # block, along the widest side of a tall one.
        if size[1] < min(size[0], size[2]):
            tiles = [max(1, round(size[0] / 2)), max(1, round(size[2] / 2))]
        else:
            tiles = [max(1, round(max(size[0], size[2]) / 2)), max(1, round(size[1] / 2))]
    if solid is not None and abs(centre[1] - size[1] / 2) < 1e-6 and not rotation:
        # Standing on the grass: reach 10 cm into it, so no face lies on the grass's top.
        centre = [centre[0], centre[1] - 0.05, centre[2]]
        size = [size[0], size[1] + 0.1, size[2]]
    o = {"name": name, "position": [round(v, 3) for v in centre], "scale": [round(v, 3) for v in size]}
    if tag:
        o["tag"] = tag
    if rotation:
        o["rotation"] = rotation
    comps = []
    if mesh == "cylinder":
        # The cylinder mesh is 2 units high: halve the height, and give the collider its shape.
        o["scale"][1] = round(size[1] / 2, 3)
    if solid:
        comps.append({"BoxCollider": {"size": [1, 2, 1]} if mesh == "cylinder" else {}})
    r = {"mesh": mesh, "material": material(colour, tex, tiles)}
    if not shadows:
        r["castShadows"] = False
    comps.append({"MeshRenderer": r})
    o["components"] = comps
    return o


def slab(name, x0, z0, x1, z1, top, thickness, colour, tex=None, solid=True, shadows=True):
    """A block from corner (x0, z0) to (x1, z1) whose top face is at `top`."""
    return box(name, [(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2], [abs(x1 - x0), thickness, abs(z1 - z0)],
               colour, tex, solid=solid, shadows=shadows)


def group(name, children, position=None):
    g = {"name": name}
    if position:
        g["position"] = position
    g["children"] = children
    return g


def place(template, name, position, rotation=None, overrides=None, **extra):
    o = {"template": template, "name": name, "position": [round(v, 3) for v in position]}
    if rotation:
        o["rotation"] = rotation
    o.update(extra)
    if overrides:
        o["overrides"] = overrides
    return o


def prop(kind, name, position, rotation=None, fallback=None):
    """A town prop from its template once it exists; a simple stand-in made of blocks before."""
    path = os.path.join(ROOT, "assets", "templates", "town", kind + ".json")
    if os.path.exists(path):
        return place("templates/town/" + kind + ".json", name, position, rotation)
    return group(name, fallback, position) if fallback else None


def tree(name, x, z):
    return prop("Tree", name, [x, 0, z], fallback=[
        box("Trunk", [0, 1, 0], [0.4, 2, 0.4], DARK_WOOD, mesh="cylinder", solid=False),
        box("Crown", [0, 2.9, 0], [2.4, 2.4, 2.4], [0.36, 0.62, 0.3], mesh="sphere", solid=False),
    ])


def lamp(name, x, z):
    return prop("Lamp", name, [x, 0, z], fallback=[
        box("Post", [0, 1.6, 0], [0.15, 3.2, 0.15], SLATE, mesh="cylinder", solid=False),
        box("Light", [0, 3.3, 0], [0.45, 0.45, 0.45], [1, 0.93, 0.7], mesh="sphere", solid=False),
    ])


def bench(name, x, z, turn=0):
    return prop("Bench", name, [x, 0, z], [0, turn, 0], fallback=[
        box("Seat", [0, 0.45, 0], [1.6, 0.1, 0.5], PLANKS, solid=False),
        box("Back", [0, 0.8, 0.22], [1.6, 0.5, 0.08], PLANKS, solid=False),
    ])


def stall(name, x, z, turn=0):
    """A market stall: a counter and an awning on posts; the awning's top can be stood on."""
    p = prop("MarketStall", name, [x, 0, z], [0, turn, 0], fallback=[
        box("Counter", [0, 0.5, 0], [2.5, 1, 1.2], PLANKS),
        box("Awning", [0, 2.45, 0], [3, 0.2, 2], ROOF_RED),
        box("Post L", [-1.3, 1.5, 0.8], [0.12, 1.8, 0.12], DARK_WOOD, solid=False),
        box("Post R", [1.3, 1.5, 0.8], [0.12, 1.8, 0.12], DARK_WOOD, solid=False),
    ])
    return p


def house(name, x0, z0, x1, z1, storeys, wall, roof, pitched=False):
    """A house on a lot: a body `storeys` × 3 m high with a flat walkable roof (a trim 10 cm
    proud of it) or a pitched roof along x. Returns the object and the roof height."""
    h = storeys * 3
    w, d = x1 - x0, z1 - z0
    kids = [box("Body", [0, h / 2, 0], [w, h, d], wall, "wall")]
    # Doors and windows on the south face stand 2 cm proud of the wall.
    kids.append(box("Door", [0, 1.1, d / 2 + 0.04], [1.2, 2.2, 0.04], DARK_WOOD, solid=False, shadows=False))
    for s in range(storeys):
        for wx in ([-w / 4, w / 4] if w >= 6 else [0]):
            if s == 0 and abs(wx) < 1.2:
                continue
            kids.append(box("Window %d %d" % (s, round(wx)), [wx, s * 3 + 1.8, d / 2 + 0.04], [1, 1.2, 0.04],
                            [0.55, 0.75, 0.9], solid=False, shadows=False))
    if pitched:
        rh = min(w, d) * 0.35
        kids.append(box("Roof South", [0, h + rh / 2 - 0.05, d / 4 + 0.05], [w + 0.4, rh, d / 2 + 0.1], roof, "roof",
                        mesh="ramp", rotation=[0, 180, 0], solid=False))
        kids.append(box("Roof North", [0, h + rh / 2 - 0.05, -d / 4 - 0.05], [w + 0.4, rh, d / 2 + 0.1], roof, "roof",
                        mesh="ramp", solid=False))
        # The roof stops a jump like a sloped lid: a block half its height.
        kids.append({"name": "Roof Block", "position": [0, h + rh / 4, 0], "scale": [w, rh / 2, d],
                     "components": [{"BoxCollider": {}}]})
        top = h + rh / 2
    else:
        # A slab 20 cm thick, its lower half inside the body, so no two faces lie together.
        kids.append(box("Roof", [0, h, 0], [w + 0.3, 0.2, d + 0.3], roof, "roof"))
        top = h + 0.1
    return group(name, kids, [(x0 + x1) / 2, 0, (z0 + z1) / 2]), top


def stairs(name, x, z0, z1, base, top, width=2.0, colour=STONE):
    """Steps of about 0.5 m rising northwards (towards -z) from z0 to z1, from `base` up to
    `top`; each step reaches 10 cm below the base so it sits in what it stands on."""
    n = int(round((top - base) / 0.5))
    depth = (z0 - z1) / n
    kids = []
    for i in range(n):
        h = (i + 1) * (top - base) / n
        zs = z0 - i * depth
        kids.append(box("Step %d" % (i + 1), [x, base + (h - 0.1) / 2, zs - depth / 2], [width, h + 0.1, depth],
                        colour, "ground", solid=True, rotation=None))
    return group(name, kids)


# --------------------------------------------------------------------------------------------
# The town

level = []          # children of "Level"
route = []          # the player's route: points where the capsule's centre passes
FEET = 1.05         # capsule centre above the ground it stands on


def walk(x, z, ground=0.0):
    route.append([round(x, 2), round(ground + FEET, 2), round(z, 2)])


# Ground: grass far beyond the fog, cut by the canal; streets and the square laid on top as
# thin slabs 3 cm above the grass (drawn only: the grass carries the player).
CANAL_N, CANAL_S, CANAL_BED, WATER_TOP = -20.0, -14.0, -2.5, -0.4
ground = [
    slab("Ground South", -200, CANAL_S, 98, 200, 0, 4, GRASS, "ground"),
    slab("Ground North", -200, -200, 98, CANAL_N, 0, 4, GRASS, "ground"),
    # Far to the east, where the tutorial's own ground lies, the grass runs on 3 cm lower.
    slab("Ground East", 97.5, -199.5, 200, 199.5, -0.03, 4, GRASS, "ground"),
    # Outside the town wall, where the canal runs under it, the grass lies 5 cm lower.
    # Every piece's faces stay clear of the planes of its neighbours' faces.
    slab("Ground West Of Canal", -199, CANAL_N - 0.5, -46.5, CANAL_S + 0.5, -0.05, 3.9, GRASS, "ground"),
    slab("Ground East Of Canal", 46.5, CANAL_N - 0.5, 97, CANAL_S + 0.5, -0.05, 3.9, GRASS, "ground"),
    slab("Canal Bed", -46.5, CANAL_N - 0.4, 46.5, CANAL_S + 0.4, CANAL_BED, 1.4, DARK_STONE),
    slab("High Street South", -4, CANAL_S + 0.04, 4, 30, 0.03, 0.1, COBBLES, "street", solid=False),
    slab("High Street North", -4, -56, 4, CANAL_N - 0.04, 0.03, 0.1, COBBLES, "street", solid=False),
    slab("Market Square", -13, -11, 13, 6, 0.06, 0.1, COBBLES, "street", solid=False),
    slab("Canal Walk South", -44, CANAL_S + 0.02, 44, CANAL_S + 2, 0.045, 0.1, PAVEMENT, "street", solid=False),
    slab("Canal Walk North", -44, CANAL_N - 2, 44, CANAL_N - 0.02, 0.045, 0.1, PAVEMENT, "street", solid=False),
    slab("Clock Square", -14, -62, 14, -44, 0.06, 0.1, COBBLES, "street", solid=False),
]
# The ground casts no shadow: it would fill the whole shadow map for nothing.
for g in ground:
    for c in g["components"]:
        if "MeshRenderer" in c:
            c["MeshRenderer"]["castShadows"] = False
level.append(group("Ground", ground))

# The boundary: the town wall with towers at its corners, hills outside it, fog beyond.
WALL_W, WALL_E, WALL_N, WALL_S, WALL_H = -46, 46, -66, 36, 7
wall = [
    slab("North", WALL_W - 1.5, WALL_N - 1.5, WALL_E + 1.5, WALL_N, WALL_H, WALL_H + 0.5, STONE, "wall"),
    slab("South", WALL_W - 1.5, WALL_S, WALL_E + 1.5, WALL_S + 1.5, WALL_H, WALL_H + 0.5, STONE, "wall"),
    # The side walls reach into the end walls and stop 10 cm lower; the towers hide the joins.
    slab("West", WALL_W - 1.4, WALL_N - 0.5, WALL_W, WALL_S + 0.5, WALL_H - 0.1, WALL_H + 0.3, STONE, "wall"),
    slab("East", WALL_E, WALL_N - 0.5, WALL_E + 1.4, WALL_S + 0.5, WALL_H - 0.1, WALL_H + 0.3, STONE, "wall"),
]
for i, (x, z) in enumerate([(WALL_W, WALL_N), (WALL_E, WALL_N), (WALL_W, WALL_S), (WALL_E, WALL_S)]):
    wall.append(box("Tower %d" % (i + 1), [x, 5, z], [5, 10, 5], DARK_STONE, "wall", mesh="cylinder"))
    wall.append(box("Tower Roof %d" % (i + 1), [x, 11, z], [5.6, 2, 5.6], SLATE, "roof", mesh="sphere", solid=False))
hills = []
for i, (x, z, s) in enumerate([(-90, -40, 70), (-80, 40, 60), (0, -110, 90), (72, -70, 50), (74, 30, 48),
                               (30, 95, 70), (-40, 100, 60), (-110, -100, 80), (110, -110, 80)]):
    hills.append(box("Hill %d" % (i + 1), [x, -s * 0.12, z], [s, s * 0.5, s], HILL, "ground", mesh="sphere",
                     solid=False, shadows=False))
# The wall's shadow falls outside the town or on the grass at its foot: not worth its cost
# in the shadow map.
for w in wall:
    for c in w["components"]:
        if "MeshRenderer" in c:
            c["MeshRenderer"]["castShadows"] = False
level.append(group("Town Wall", wall))
level.append(group("Hills", hills))

# South meadow: where the player starts. Open to the north (the camera's view), trees and
# benches along the sides, lamps along the high street.
meadow = []
for i, (x, z) in enumerate([(-30, 26), (-24, 30), (-36, 16), (26, 28), (34, 18), (38, 30), (-18, 30), (18, 31)]):
    meadow.append(tree("Tree %d" % (i + 1), x, z))
for i, z in enumerate([24, 14, 4, -8, -36, -46]):
    meadow.append(lamp("Lamp West %d" % (i + 1), -4.6, z))
    meadow.append(lamp("Lamp East %d" % (i + 1), 4.6, z))
meadow.append(bench("Bench 1", -7, 16, 90))
meadow.append(bench("Bench 2", 7, 16, -90))
meadow.append(place("templates/level_objects/FadingLabel.json", "Welcome Sign", [-8, 0, 9]))
level.append(group("Meadow", [m for m in meadow if m]))

SPAWNS = [(0, 20), (-14, 22), (14, 22)]

# The market square: stalls to climb, the fountain pool, houses along its west side.
square = [
    stall("Stall 1", -8, 2), stall("Stall 2", -8, -4), stall("Stall 3", 8, 2), stall("Stall 4", 8, -4),
    # A woodpile against the tailor's wall: the way up to his roof.
    slab("Woodpile", -14.9, 2, -13.4, 4.5, 1.5, 1.6, PLANKS, "wood"),
    place("templates/combat/BreakableCrate.json", "Crate Stack 1", [-10.5, 0.5, 3]),
    place("templates/combat/BreakableCrate.json", "Crate Stack 2", [-10.5, 1.5, 3]),
    place("templates/combat/BreakableCrate.json", "Crate Stack 3", [10.5, 0.5, 3.2]),
]
level.append(group("Market Square", square))

houses = []
roof_of = {}


def add_house(name, x0, z0, x1, z1, storeys, wall_colour, roof_colour, pitched=False):
    h, top = house(name, x0, z0, x1, z1, storeys, wall_colour, roof_colour, pitched)
    houses.append(h)
    roof_of[name] = top


# West of the square: a row of houses facing it (the park and pool lie behind them).
add_house("Baker", -22, -10, -15, -3, 2, CREAM, ROOF_RED, pitched=True)
add_house("Tailor", -22, -2, -15, 5, 1, TERRACOTTA, TEAL)
# East of the carry yard.
add_house("Smith's House", 32, -12, 40, -4, 2, SKYBLUE, SLATE, pitched=True)
add_house("Cooper", 32, -2, 40, 6, 1, MINT, ROOF_RED)
# The old town north of the canal, on both sides of the high street: flat roofs stepping up
# northwards so the rooftops make a path.
add_house("Canal House West", -14, -34, -6, -24, 1, CREAM, TERRACOTTA)       # roof 3.1
add_house("Canal House East", 6, -34, 14, -24, 1, MINT, TEAL)                # roof 3.1
add_house("Inn", 6, -44, 14, -36, 2, TERRACOTTA, TEAL)                       # roof 6.1
add_house("Guild Hall", -14, -44, -6, -36, 2, SKYBLUE, SLATE)                # roof 6.1
add_house("Old House West", -26, -34, -18, -24, 2, MINT, ROOF_RED, pitched=True)
add_house("Old House East", 18, -34, 26, -24, 2, CREAM, ROOF_RED, pitched=True)
add_house("Chapel", -24, -60, -16, -50, 3, CREAM, SLATE, pitched=True)
add_house("Tall House", 16, -62, 22, -54, 3, TERRACOTTA, TEAL)                # roof 9.1
level.append(group("Houses", houses))

# Stairs and a walkway up to the old town's rooftops: stairs beside the west canal house up
# to its roof (3 m), a bridge of planks across the alley to the guild hall's stairs (6 m).
roofs = [
    stairs("Stairs To Canal Roof", -4.9, -24, -30, 0, 3.0, width=1.6),
    slab("Roof Landing", -5.7, -30, -4.1, -34, 3.0, 3.1, STONE, "wall"),
    stairs("Stairs To Guild Roof", -13, -25, -33, 3.1, 6.0, width=1.8, colour=PLANKS),
    slab("Alley Bridge", -13.9, -33, -12.1, -36.5, 6.05, 0.3, PLANKS, "wood"),
    # A footbridge over the high street from the guild hall's roof to the inn's.
    slab("Street Bridge", -6.5, -40, 6.5, -38, 6.05, 0.3, PLANKS, "wood"),
    slab("Street Bridge Rail", -5.8, -40.3, 5.8, -40.05, 6.9, 1.0, DARK_WOOD, "wood"),
]
roofs.append(place("templates/level_objects/Chest.json", "Roof Chest", [-12.5, 6.1, -42.5]))
level.append(group("Rooftops", roofs))

# The canal: water from wall to wall, a moving texture on it, bridges, steps out of it, a
# water wheel on the south bank and a ferry that carries the player along it.
canal = [
    {"name": "Canal Water", "tag": "Water", "position": [0, (CANAL_BED - 0.1 + WATER_TOP) / 2, (CANAL_N + CANAL_S) / 2],
     "scale": [91.96, WATER_TOP - CANAL_BED + 0.1, CANAL_S - CANAL_N - 0.04],
     "components": [{"BoxCollider": {"isTrigger": True}},
                    {"Water": {"splashSound": "sounds/level_objects/splash.wav"}},
                    {"MeshRenderer": {"mesh": "box", "castShadows": False,
                                      "material": material(WATER, "water", [46, 3], transparent=True)}}]},
    place("templates/level_objects/River.json", "Canal Current", [0, WATER_TOP + 0.03, (CANAL_N + CANAL_S) / 2],
          [0, 90, 0], {"": {"scale": [0.6, 1, 9.2]}}),
    slab("Bridge", -4, CANAL_N - 1, 4, CANAL_S + 1, 0.35, 0.3, PLANKS, "wood"),
    slab("Bridge Rail West", -4.1, CANAL_N - 0.9, -3.8, CANAL_S + 0.9, 1.2, 0.95, DARK_WOOD, "wood"),
    slab("Bridge Rail East", 3.8, CANAL_N - 0.9, 4.1, CANAL_S + 0.9, 1.2, 0.95, DARK_WOOD, "wood"),
    slab("West Bridge", -30, CANAL_N - 1, -26, CANAL_S + 1, 0.35, 0.3, PLANKS, "wood"),
    slab("East Bridge", 26, CANAL_N - 1, 30, CANAL_S + 1, 0.35, 0.3, PLANKS, "wood"),
    # Steps out of the water against the south bank, east of the high street bridge.
    # (They reach 0.5 m into the bank, so their faces stay clear of the bank's.)
    slab("Canal Steps 1", 8, CANAL_S - 1.5, 11, CANAL_S + 0.5, -1.0, 1.55, STONE),
    slab("Canal Steps 2", 8.02, CANAL_S - 0.75, 10.98, CANAL_S + 0.45, -0.45, 0.65, STONE),
    slab("Canal Steps 3", -13, CANAL_N - 0.5, -10, CANAL_N + 1.5, -1.0, 1.55, STONE),
    slab("Canal Steps 4", -12.98, CANAL_N - 0.45, -10.02, CANAL_N + 0.75, -0.45, 0.65, STONE),
    place("templates/level_objects/Wheel.json", "Water Wheel", [-38, CANAL_BED, CANAL_S - 1.2]),
    place("templates/level_objects/MovingPlatform.json", "Ferry", [14, WATER_TOP + 0.25, -17], None,
          {"End": {"position": [3.333, 0, 0]}}),
    # The mill race: water falling from the wall into the canal, drawn only.
    {"name": "Waterfall", "position": [-45.2, 2.6, -17], "scale": [0.4, 6, 4],
     "components": [{"MeshRenderer": {"mesh": "box", "castShadows": False,
                                       "material": material([0.74, 0.9, 1, 0.8], "water", [1, 3], transparent=True)}},
                    {"MaterialMover": {"scrollSpeed": -1.2}}]},
]
level.append(group("Canal", canal))

# The park west of the houses: the pool, the river that feeds it and the windmill's hill.
park = [
    place("templates/level_objects/WaterPool.json", "Pool", [-34, 0, -2], [0, 180, 0]),
    tree("Park Tree 1", -28, 6), tree("Park Tree 2", -40, 6), tree("Park Tree 3", -40, -10),
    bench("Park Bench", -40, -2, 90),
]
park = [p for p in park if p]
level.append(group("Park", park))

# The mill hill in the north west: a mound with a ramp, the windmill on top.
mill = [
    slab("Mill Hill", -42, -48, -30, -38, 2.0, 2.1, GRASS, "ground"),
    # The ramp up: a wedge rising northwards, walked on along a tilted block just inside it.
    {"name": "Mill Ramp", "position": [-36, 0.95, -34.0], "rotation": [0, 180, 0], "scale": [4, 2.1, 8],
     "components": [{"MeshRenderer": {"mesh": "ramp", "material": material(GRASS, "ground", [2, 4])}}]},
    {"name": "Mill Ramp Floor", "position": [-36, 0.93, -34.0], "rotation": [14.04, 0, 0],
     "scale": [3.9, 0.1, 8.25], "components": [{"BoxCollider": {}}]},
    place("templates/level_objects/Windmill.json", "Windmill", [-36, 2.0, -44]),
]
level.append(group("Mill Hill", mill))

# The lava yard of the smithy, east of the high street north of the inn: a stone basin of
# glowing lava with stepping stones across it, and spikes on either side of the lane to the
# updraft.
LX0, LX1, LZ0, LZ1 = 20, 30, -48, -42
lava = [
    place("templates/combat/LavaBlock.json", "Lava", [25, 0.05, -45], None, {"": {"scale": [10, 0.5, 6]}}),
    slab("Basin South", LX0 - 0.5, LZ1, LX1 + 0.5, LZ1 + 0.5, 0.6, 0.7, DARK_STONE, "wall"),
    slab("Basin North", LX0 - 0.5, LZ0 - 0.5, LX1 + 0.5, LZ0, 0.6, 0.7, DARK_STONE, "wall"),
    slab("Basin West", LX0 - 0.5, LZ0, LX0, LZ1, 0.6, 0.7, DARK_STONE, "wall"),
    slab("Basin East", LX1, LZ0, LX1 + 0.5, LZ1, 0.6, 0.7, DARK_STONE, "wall"),
    box("Stone 1", [22.5, 0.45, -45], [1.6, 1.1, 1.6], DARK_STONE, "wall", mesh="cylinder"),
    box("Stone 2", [25, 0.45, -45], [1.6, 1.1, 1.6], DARK_STONE, "wall", mesh="cylinder"),
    box("Stone 3", [27.5, 0.45, -45], [1.6, 1.1, 1.6], DARK_STONE, "wall", mesh="cylinder"),
    place("templates/combat/Spikes.json", "Spikes 1", [32, 0, -45]),
    place("templates/combat/Spikes.json", "Spikes 2", [36, 0, -45]),
]
level.append(group("Lava Yard", lava))

# The clock tower at the head of the high street, with the lift beside it up to its
# balcony, and the updraft that carries the player to the sky platform in the north east.
tower = [
    box("Clock Tower", [0, 9, -58], [6, 18, 6], CREAM, "wall"),
    box("Clock Face", [0, 14, -54.96], [3, 3, 0.04], [1, 0.97, 0.9], solid=False, shadows=False),
    box("Tower Spire", [0, 19.5, -58], [6.4, 3, 6.4], ROOF_RED, "roof", mesh="ramp", solid=False),
    slab("Balcony", -3, -55, 3, -52, 10.0, 0.4, STONE, "ground"),
    place("templates/level_objects/Lift.json", "Tower Lift", [5, 0.2, -53.5]),
    # A speed boost for the long run back down the high street.
    {"name": "Speed Boost", "tag": "Speed", "position": [0.8, 1, -46], "rotation": [0, 45, 0],
     "scale": [1.6, 1.6, 1.6],
     "components": [{"BoxCollider": {"isTrigger": True}},
                    {"MeshRenderer": {"mesh": "box", "castShadows": False,
                                      "material": {"color": hexcolour("#FFC83D", 0.5), "transparent": True,
                                                   "unlit": True}}}]},
]
level.append(group("Clock Tower", tower))

# Sky platform and updraft (the same pair as before, moved into the north east).
UP = (38, -52)

# --------------------------------------------------------------------------------------------
# The route: where a player goes, in order, from the first spawn point through every gem and
# checkpoint. Each point is (x, z, height of what the player stands on); SWIM for the canal's
# and the pool's water, where the player floats with the capsule's centre just under the
# surface. Gems are numbered in activation order: each ten harder to reach than the ten
# before (ground; a jump up; water and movers; rooftops; hazards, enemies, lift and updraft).

SWIM_CANAL, SWIM_POOL = "canal", "pool"
CENTRE_IN = {SWIM_CANAL: WATER_TOP - 0.2, SWIM_POOL: 1.9}
STALL_TOP, CRATES_TOP, ROOF1, ROOF2 = 2.55, 2.0, 3.1, 6.1
gems, checkpoints = {}, []


def at(x, z, ground=0.0, gem=None, checkpoint=False):
    """A route point; `gem` puts gem number `gem` there, 1.2 m above what the player stands on
    (at the capsule's centre in water)."""
    if isinstance(ground, str):
        y = CENTRE_IN[ground]
    else:
        y = ground + FEET
    route.append([round(x, 2), round(y, 2), round(z, 2)])
    if gem:
        assert gem not in gems, gem
        gems[gem] = [round(x, 2), round(y + (0 if isinstance(ground, str) else 0.15), 2), round(z, 2)]
    if checkpoint:
        checkpoints.append([round(x, 2), round(y, 2), round(z, 2)])


# 1-10: the meadow and the high street up to the square, on the ground.
at(0, 20)
at(0, 12, gem=1)
at(-3, 10, gem=2)
at(3, 6, gem=3)
at(0, 2, gem=4)
at(0, -2, checkpoint=True)
at(-4, -3, gem=5)
at(4, -4, gem=6)
at(0, -8, gem=7)
at(-10.5, -9, gem=8)
at(10.5, -9.5, gem=9)
at(0, -12, gem=10)
# 11-20: the stalls' awnings, the crate stacks and the tailor's roof, a jump up; the pool.
# A climb is a rise straight up beside what is climbed, then a step onto it.
at(-8, -2.7)
at(-8, -2.7, STALL_TOP + 0.1)
at(-8, -3.2, STALL_TOP, gem=11)
at(-8, -3.2, STALL_TOP)
at(-8, 2.5, STALL_TOP, gem=12)
at(-8, 3.3, STALL_TOP)
at(-8, 3.3)
at(-10.5, 4.3)
at(-10.5, 4.3, CRATES_TOP + 0.1)
at(-10.5, 3, CRATES_TOP, gem=13)
at(-10.5, 3.5, CRATES_TOP)
at(-12.9, 3.5, CRATES_TOP)
at(-12.9, 3.5)
at(-12.9, 3.2, 1.6)
at(-14, 3.2, 1.5)
at(-14, 3.2, ROOF1 + 0.1)
at(-15.5, 3.2, ROOF1)
at(-18.5, 1.5, ROOF1, gem=14)
at(-18.5, 5.5, ROOF1)
at(-18.5, 5.5)
at(-18.5, 7)
at(8, 7)
at(8, 3.3)
at(8, 3.3, STALL_TOP + 0.1)
at(8, 2.5, STALL_TOP, gem=15)
at(8, -4, STALL_TOP, gem=16)
at(8, -2.7, STALL_TOP)
at(8, -2.7)
at(10.3, -2.7)
at(10.5, 4.3)
at(10.5, 4.3, 1.0)
at(10.5, 3.2, 1.0, gem=17)
at(10.5, 4.3, 1.0)
at(10.5, 4.3)
at(10.5, 8)
at(-34, 8)
at(-34, 4.4)
at(-34, 3.5, 0.9)
at(-34, 2.9, 1.55)
at(-34, 2.25, 2.8)
at(-34, 0, SWIM_POOL, gem=18)
at(-34, -4, SWIM_POOL, gem=19)
at(-34, 2.25, 2.8)
at(-34, 3.5, 0.9)
at(-34, 8)
at(-26, 8)
at(-26, -3, checkpoint=True)
at(-26, -12)
at(-28, -12, gem=20)
# 21-30: the canal: the west bridge, swimming, the ferry, the east bridge.
at(-28, -12.5, 0.35)
at(-28, -17, 0.35, gem=21)
at(-25.8, -17, 0.35)
at(-25.5, -17, SWIM_CANAL)
at(-20, -17, SWIM_CANAL, gem=22)
at(-14, -17, SWIM_CANAL, gem=23)
at(-11.5, -17.5, SWIM_CANAL)
at(-11.5, -18.7, -0.45)
at(-11.5, -19.6, 0)
at(-6, -17.2, SWIM_CANAL)
at(-6, -17, SWIM_CANAL, gem=24)
at(-6, -18.7, -0.45)
at(-6, -19.6)
at(-6, -21.5)
at(6, -21.5)
at(10, -21.5)
at(10, -17, SWIM_CANAL, gem=25)
at(9.5, -16, SWIM_CANAL)
at(9.5, -14.9, -0.45)
at(9.5, -13)
at(14, -13)
at(14, -17, 0.05, gem=26)
at(19, -17, 0.05, gem=27)
at(24, -17, 0.05)
at(28, -17, 0.35, gem=28)
at(28, -21.5, 0.35)
at(28, -22)
at(0, -22, gem=29, checkpoint=True)
# 31-40: the old town's rooftops.
at(0, -23.5, gem=30)
at(-4.9, -23.5)
at(-4.9, -27, 1.5, gem=31)
at(-4.9, -30, 3.0)
at(-5, -32, 3.0)
at(-8, -32, ROOF1)
at(-8, -26, ROOF1, gem=32)
at(-11, -27, ROOF1)
at(-13, -25.5, ROOF1)
at(-13, -29, 4.6, gem=33)
at(-13, -33, 6.0)
at(-13, -36.5, 6.05)
at(-10, -38, ROOF2, gem=34)
at(-9, -42, ROOF2, checkpoint=True)
at(-12.5, -40.5, ROOF2, gem=35)
at(-7, -39, 6.05)
at(0, -39, 6.05, gem=36)
at(7, -39, ROOF2)
at(10, -38, ROOF2, gem=37)
at(10, -36, ROOF2)
at(10, -33, ROOF1, gem=38)
at(10, -26, ROOF1, gem=39)
at(14.3, -26, ROOF1)
at(15, -26)
at(16, -27)
at(16, -35)
at(16, -40, gem=40)
# 41-50: the lava yard's stepping stones, the spiked lane, the updraft to the sky platform,
# the clock tower's lift and balcony, the enemies' square and the mill hill.
at(18, -45, checkpoint=True)
at(20, -45, 0.6)
at(22.5, -45, 1.0, gem=41)
at(25, -45, 1.0, gem=42)
at(27.5, -45, 1.0, gem=43)
at(30.5, -45, 0.6)
at(34, -42)
at(34, -45, gem=44)
at(34, -49)
UPDRAFT = (38, -49)
at(UPDRAFT[0], UPDRAFT[1])
at(UPDRAFT[0], UPDRAFT[1], 8.0)
at(UPDRAFT[0], UPDRAFT[1] - 3.45, 7.5, gem=45)
at(UPDRAFT[0], UPDRAFT[1] - 1.5, 7.5)
at(UPDRAFT[0] - 3, UPDRAFT[1] + 1)
at(UPDRAFT[0] - 4, -52)
at(8, -52)
LIFT = (5, -53.5)
at(LIFT[0], LIFT[1], 0.4)
at(LIFT[0], LIFT[1], 5.4, gem=46)
at(LIFT[0], LIFT[1], 10.4)
at(2.5, -53.5, 10.0)
at(0, -53.5, 10.0, gem=47)
at(-2.5, -53.5, 10.0)
at(LIFT[0], LIFT[1], 10.4)
at(LIFT[0], LIFT[1], 0.4)
at(1, -51, gem=48)
at(0, -22)
at(-28, -22)
at(-28, -29)
at(-36, -29)
at(-36, -30.5)
at(-36, -38, 2.0)
at(-33, -40, 2.0, gem=49, checkpoint=True)
at(-39, -40, 2.0)
at(-39, -46.5, 2.0, gem=50)

assert sorted(gems) == list(range(1, 51)), sorted(gems)
level.append(group("Gems", [
    place("templates/level_objects/Gem.json", "Gem %02d" % n, gems[n], active=False,
          overrides={"": {"Coin": {"gui": "GUIManager"}}}) for n in range(1, 51)]))
level.append(group("Checkpoints", [
    place("templates/level_objects/Checkpoint.json", "Checkpoint %d" % (i + 1), c,
          overrides={"": {"Checkpoint": {"gui": "GUIManager"}}}) for i, c in enumerate(checkpoints)]))
level.append(group("Spawn Points", [
    {"name": "Spawn %d" % (i + 1), "position": [x, FEET, z]} for i, (x, z) in enumerate(SPAWNS)]))
level.append(group("Enemies", [
    place("templates/enemies/Chaser.json", "Chaser 1", [0, 0.5, -33], [0, 180, 0]),
    place("templates/enemies/Chaser.json", "Chaser 2", [16, 0.5, -38], [0, 180, 0]),
    place("templates/enemies/Brute.json", "Brute", [-8, 0.85, -50], [0, 90, 0]),
]))


# --------------------------------------------------------------------------------------------
# The autoplay bot's navigation graph ("Bot Navigation", docs/bot-navigation.md): nodes where
# the player's feet stand, each with the nodes reached from it and how. It leads to every gem,
# checkpoint and spawn point, round the houses, the stalls and the pool, and keeps 1.5 m clear
# of the lava and the spikes. Stairs are climbed with a hop per step (jump) and walked down;
# roofs are left by walking off their edge. Gems on awnings, roofs and in the water are reached
# from a node within 5 m across the ground (they fly to the player from 5.5 m).
NAV = "Bot Navigation/"
TOWER_LIFT = "Level/Clock Tower/Tower Lift"
nav_nodes = [
    # name, (x, feet height, z), {kind: [names]}
    ("Meadow", (0, 0, 20), {"walk": ["Meadow West", "Meadow East", "High Street"]}),
    ("Meadow West", (-14, 0, 22), {"walk": ["Meadow", "West Lane"]}),
    ("Meadow East", (14, 0, 22), {"walk": ["Meadow", "East Lane"]}),
    ("High Street", (0, 0, 10), {"walk": ["Meadow", "Square South", "West Lane", "East Lane"]}),
    ("West Lane", (-14, 0, 8), {"walk": ["Meadow West", "High Street", "Square South", "Park Gate"]}),
    ("East Lane", (12, 0, 8), {"walk": ["Meadow East", "High Street", "Square South"]}),
    ("Square South", (0, 0, 4), {"walk": ["High Street", "West Lane", "East Lane", "Checkpoint 1", "Stall Lane West",
                                          "Stall Lane East"]}),
    ("Checkpoint 1", (0, 0, -2), {"walk": ["Square South", "Square North", "Stall Lane West", "Stall Lane East"]}),
    ("Square North", (0, 0, -10), {"walk": ["Checkpoint 1", "Square West", "Square East", "Bridge South",
                                            "Canal South East"]}),
    ("Square West", (-10.5, 0, -10), {"walk": ["Square North", "Canal South Middle", "Canal South East"]}),
    ("Square East", (10.5, 0, -10.5), {"walk": ["Square North", "Canal Steps"]}),
    ("Park Gate", (-26, 0, 8), {"walk": ["West Lane", "Checkpoint 2", "Pool Lane"]}),
    ("Checkpoint 2", (-26, 0, -3), {"walk": ["Park Gate", "Park North"]}),
    ("Bridge South", (0, 0, -12), {"walk": ["Square North", "Bridge North"]}),
    ("Bridge North", (0, 0.35, -20), {"walk": ["Bridge South", "Checkpoint 3"]}),
    ("Checkpoint 3", (0, 0, -22), {"walk": ["Bridge North", "Canal Stairs Foot", "Old Town East", "Old Town West",
                                            "Clock Street"]}),
    # The lanes between the stalls: the awnings' gems, the crate stacks' and the tailor's roof.
    ("Stall Lane West", (-8, 0, -0.9), {"walk": ["Checkpoint 1", "Square South", "Tailor East"]}),
    ("Stall Lane East", (8, 0, -0.9), {"walk": ["Checkpoint 1", "Square South"]}),
    ("Tailor East", (-14, 0, 1), {"walk": ["Stall Lane West"]}),
    # Round the pool: its steps for the gem at the south end, its north side for the other.
    ("Pool Lane", (-34, 0, 8), {"walk": ["Park Gate", "Pool Steps"]}),
    ("Pool Steps", (-34, 0, 5), {"walk": ["Pool Lane"]}),
    ("Park North", (-26, 0, -9.5), {"walk": ["Checkpoint 2", "Pool North", "West Bridge South"]}),
    ("Pool North", (-34, 0, -8.5), {"walk": ["Park North"]}),
    # The canal: along its south bank, 1.2 m from the water, for the gems in it; over the west
    # and east bridges.
    ("West Bridge South", (-28, 0, -12.5), {"walk": ["Park North", "West Bridge Middle", "Canal South West"]}),
    ("West Bridge Middle", (-28, 0.35, -17), {"walk": ["West Bridge South", "Old Town West"]}),
    ("Canal South West", (-20, 0, -12.8), {"walk": ["West Bridge South", "Canal South Middle"]}),
    ("Canal South Middle", (-14, 0, -12.8), {"walk": ["Canal South West", "Canal South East", "Square West"]}),
    ("Canal South East", (-6, 0, -12.5), {"walk": ["Canal South Middle", "Square West", "Square North"]}),
    ("Canal Steps", (10, 0, -12.8), {"walk": ["Square East", "Ferry Bank"]}),
    ("Ferry Bank", (16.5, 0, -12.8), {"walk": ["Canal Steps", "East Bridge South"]}),
    ("East Bridge South", (28, 0, -12.5), {"walk": ["Ferry Bank", "East Bridge Middle"]}),
    ("East Bridge Middle", (28, 0.35, -17), {"walk": ["East Bridge South", "East Bridge North"]}),
    ("East Bridge North", (28, 0, -22), {"walk": ["East Bridge Middle", "Old Town East", "Lava Yard East"]}),
    # Up to the old town's rooftops: the canal house's stairs, its roof, the guild hall's stairs,
    # over the street bridge to the inn, down onto the east canal house and into the lane.
    ("Canal Stairs Foot", (-4.9, 0, -23.5), {"walk": ["Checkpoint 3"], "jump": ["Canal Roof Landing"]}),
    ("Canal Roof Landing", (-4.9, 3.0, -31), {"walk": ["Canal Stairs Foot", "Canal Roof"]}),
    ("Canal Roof", (-8, 3.1, -32), {"walk": ["Canal Roof Landing", "Canal Roof South"]}),
    ("Canal Roof South", (-8, 3.1, -27.5), {"walk": ["Canal Roof", "Guild Stairs Corner"]}),
    # The guild hall's stairs are climbed from their foot northwards, never from the side: a
    # hop across them would carry the player over their far edge.
    ("Guild Stairs Corner", (-11, 3.1, -24.5), {"walk": ["Canal Roof South", "Guild Stairs Foot"]}),
    ("Guild Stairs Foot", (-13, 3.1, -24.45), {"radius": 0.6, "walk": ["Guild Stairs Corner"], "jump": ["Guild Stairs"]}),
    ("Guild Stairs", (-13, 4.55, -28.3), {"walk": ["Guild Stairs Foot"], "jump": ["Alley Bridge"]}),
    ("Alley Bridge", (-13, 6.05, -35), {"walk": ["Guild Stairs", "Guild Roof"]}),
    ("Guild Roof", (-10, 6.1, -38.5), {"walk": ["Alley Bridge", "Checkpoint 4", "Street Bridge Middle"]}),
    ("Checkpoint 4", (-9, 6.1, -42), {"walk": ["Guild Roof"]}),
    ("Street Bridge Middle", (0, 6.05, -39), {"walk": ["Guild Roof", "Inn Roof"]}),
    ("Inn Roof", (10, 6.1, -38.5), {"walk": ["Street Bridge Middle", "Canal Roof East"]}),
    ("Canal Roof East", (10, 3.1, -31), {"walk": ["East Lane Middle"]}),
    # The lane between the old town's east houses to the lava yard.
    ("Old Town East", (16, 0, -22.5), {"walk": ["Checkpoint 3", "East Lane North", "East Lane Middle",
                                                "East Bridge North"]}),
    ("East Lane Middle", (16, 0, -29), {"walk": ["Old Town East", "East Lane North"]}),
    ("East Lane North", (16, 0, -40), {"walk": ["Old Town East", "East Lane Middle", "Checkpoint 5",
                                                "Lava Yard West"]}),
    ("Checkpoint 5", (18, 0, -45), {"walk": ["East Lane North"]}),
    # Along the lava basin's south side for the stepping stones' gems, north of the spikes to
    # the updraft, which lifts the player to the sky platform; off its west edge to the lane
    # along the clock square.
    ("Lava Yard West", (22, 0, -40.5), {"walk": ["East Lane North", "Lava Yard Middle"]}),
    ("Lava Yard Middle", (25, 0, -40.5), {"walk": ["Lava Yard West", "Lava Yard East"]}),
    ("Lava Yard East", (28, 0, -40.5), {"walk": ["Lava Yard Middle", "Spike Lane", "East Bridge North"]}),
    ("Spike Lane", (34, 0, -41.5), {"walk": ["Lava Yard East", "Updraft Approach"]}),
    ("Updraft Approach", (39.5, 0, -42), {"walk": ["Spike Lane", "Updraft Foot"]}),
    ("Updraft Foot", (38, 0, -49), {"radius": 1.5, "ride": ["Sky Platform Top"]}),
    ("Sky Platform Top", (38, 7.5, -52.45), {"walk": ["Clock Lane East"]}),
    ("Clock Lane East", (32, 0, -53), {"walk": ["Lift Foot"]}),
    # The clock tower's lift up to the balcony and back down; the clock square to the high street.
    ("Lift Foot", (5, 0, -50), {"walk": ["Clock Lane East", "Clock Street"], "wait": ["On Lift"]}),
    ("Clock Street", (0, 0, -44), {"walk": ["Lift Foot", "Checkpoint 3"]}),
    ("On Lift", (5, 0.4, -53.5), {"carrier": TOWER_LIFT, "ride": ["Balcony Top", "Lift Foot"]}),
    ("Balcony Top", (1.5, 10.0, -53.5), {"wait": ["On Lift"]}),
    # West along the canal to the mill hill's ramp.
    ("Old Town West", (-28, 0, -22), {"walk": ["Checkpoint 3", "Mill Lane", "West Bridge Middle"]}),
    ("Mill Lane", (-28, 0, -29), {"walk": ["Old Town West", "Mill Ramp Foot"]}),
    ("Mill Ramp Foot", (-36, 0, -29.5), {"walk": ["Mill Lane", "Mill Hill Top"]}),
    ("Mill Hill Top", (-36, 2.0, -38), {"walk": ["Mill Ramp Foot", "Checkpoint 6", "Mill Hill West"]}),
    ("Checkpoint 6", (-33, 2.0, -40), {"walk": ["Mill Hill Top"]}),
    ("Mill Hill West", (-39.5, 2.0, -42), {"walk": ["Mill Hill Top"]}),
]


def nav_graph():
    names = {n for n, _, _ in nav_nodes}
    children = []
    for name, at, links in nav_nodes:
        node = {}
        for kind, v in links.items():
            if kind in ("radius", "carrier"):
                node[kind] = v
                continue
            for t in v:
                assert t in names, (name, t)
            node[kind] = [NAV + t for t in v]
        children.append({"name": name, "position": list(at), "components": [{"NavNode": node}]})
    return group("Bot Navigation", children)


# --------------------------------------------------------------------------------------------
# The scene file: the town replaces the old level area; the carry yard and the updraft with
# its sky platform move into it; the controller, player, camera and sky follow.

def repath(o, top):
    """References inside an object moved under "Level" name it from there."""
    if isinstance(o, dict):
        for k, v in o.items():
            if k != "name" and isinstance(v, str) and (v == top or v.startswith(top + "/")):
                o[k] = "Level/" + v
            else:
                repath(v, top)
    elif isinstance(o, list):
        for i, v in enumerate(o):
            if isinstance(v, str) and (v == top or v.startswith(top + "/")):
                o[i] = "Level/" + v
            else:
                repath(v, top)


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    objects = scene["objects"]
    by_name = {o.get("name"): o for o in objects}
    kept = {}
    for name in ("Carry Yard", "Updraft", "Sky Platform"):
        if name in by_name:
            kept[name] = by_name[name]
        else:
            kept[name] = next(c for c in by_name["Level"]["children"] if c.get("name") == name)
    for name, moved in kept.items():
        repath(moved, name)
    up, sky = kept["Updraft"], kept["Sky Platform"]
    # The sky platform keeps its place beside the updraft's column.
    offset = [sky["position"][i] - up["position"][i] for i in range(3)]
    up["position"] = [UPDRAFT[0], 3, UPDRAFT[1]]
    sky["position"] = [round(up["position"][i] + offset[i], 3) for i in range(3)]
    # The carry yard stands 3 m south of where it was, so the canal's ferry sees over its pen.
    kept["Carry Yard"]["position"] = [0, 0, 3]
    town = [kept["Carry Yard"], up, sky] + level
    town.append({"name": "Kill Volume", "tag": "ground", "position": [0, -25, -10], "scale": [400, 2, 400],
                 "components": [{"BoxCollider": {"isTrigger": True}}]})
    new_level = {"name": "Level", "children": town}
    out = []
    for o in objects:
        name = o.get("name")
        if name in ("Carry Yard", "Updraft", "Sky Platform", "Enemies", "Gems", "Checkpoints", "Spawn Points"):
            continue
        if name == "Level":
            out.append(new_level)
            continue
        if name == "Bot Navigation":
            out.append(nav_graph())
            continue
        if name == "GUIManager":
            g = o["components"][0]["GUIManager"]
            g["coinsContainer"] = "Level/Gems"
            g["spawnPoint"] = ["Level/Spawn Points/Spawn %d" % (i + 1) for i in range(len(SPAWNS))]
        if name == "Player":
            o["position"] = [SPAWNS[0][0], FEET, SPAWNS[0][1]]
        if name == "Main Camera":
            o["position"] = [SPAWNS[0][0], FEET + 3.5, SPAWNS[0][1] + 7]
        if name == "Sky":
            env = o["components"][0]["Environment"]
            env.update({"skyGradient": True, "fog": True, "fogStart": 60, "fogEnd": 150,
                        "fogColor": hexcolour("#BFE3FF"), "horizonColor": hexcolour("#BFE3FF")})
        out.append(o)
    scene["objects"] = out
    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=1) + "\n")
    with open(ROUTE, "w") as f:
        f.write(json.dumps({"route": route}, indent=1) + "\n")


if __name__ == "__main__":
    main()
