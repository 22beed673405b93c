#!/usr/bin/env python3
"""Writes wkview's sample files into this folder: polygon scenes (*.scene) and graph data files
(*.graph), and vertices.txt with each graph's vertex count, which the graph format does not
hold. Coordinates are screen-like: x to the right, y downward, z toward the viewer.
Run it again after a change: python3 data/make-samples.py"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OFFSET = (320, 240)  # every polygon's screen offset: the centre of the screen


def num(v):
    text = "%.3f" % v
    return "0.000" if text == "-0.000" else text


def write_scene(name, polygons):
    lines = [str(len(polygons))]
    for poly in polygons:
        lines.append(str(len(poly)))
        lines += ["%s %s %s 1" % (num(x), num(y), num(z)) for (x, y, z) in poly]
        lines.append("%d %d" % OFFSET)
    with open(os.path.join(HERE, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def write_graph(name, vertices, paths):
    """paths: (vertex indices from 0, colour of the edges along them)"""
    entries = []
    for indices, colour in paths:
        entries.append((indices[0] + 1, 0))
        entries += [(i + 1, colour) for i in indices[1:]]
    lines = ["%s %s %s" % (num(x), num(y), num(z)) for (x, y, z) in vertices]
    lines.append(str(len(entries)))
    lines += ["%d %d" % e for e in entries]
    with open(os.path.join(HERE, name), "w") as f:
        f.write("\n".join(lines) + "\n")
    return len(vertices)


def box(x0, x1, y0, y1, z0, z1):
    """The six faces of an axis-aligned box, each outlined once around."""
    return [
        [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],  # front
        [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)],  # back
        [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)],  # left
        [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)],  # right
        [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],  # top
        [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)],  # bottom
    ]


def cube():
    return box(-50, 50, -50, 50, -50, 50)


def pyramid():
    apex = (0, -60, 0)
    base = [(-50, 40, -50), (50, 40, -50), (50, 40, 50), (-50, 40, 50)]
    sides = [[base[i], base[(i + 1) % 4], apex] for i in range(4)]
    return [list(reversed(base))] + sides


def house():
    w, h, d, ridge = 60, 80, 45, -45  # half width, ground, half depth, ridge height
    front = [(-w, h, d), (w, h, d), (w, 0, d), (0, ridge, d), (-w, 0, d)]
    back = [(x, y, -d) for (x, y, _) in reversed(front)]
    walls = [
        [(-w, 0, -d), (-w, 0, d), (-w, h, d), (-w, h, -d)],
        [(w, 0, d), (w, 0, -d), (w, h, -d), (w, h, d)],
        [(-w, h, d), (-w, h, -d), (w, h, -d), (w, h, d)],
    ]
    roof = [
        [(-w - 8, 6, d + 6), (0, ridge, d + 6), (0, ridge, -d - 6), (-w - 8, 6, -d - 6)],
        [(w + 8, 6, -d - 6), (0, ridge, -d - 6), (0, ridge, d + 6), (w + 8, 6, d + 6)],
    ]
    z = d + 0.5  # door and windows just in front of the wall
    door = [(-12, h, z), (12, h, z), (12, h - 45, z), (-12, h - 45, z)]
    windows = [[(x0, 20, z), (x0 + 22, 20, z), (x0 + 22, 42, z), (x0, 42, z)]
               for x0 in (-48, 26)]
    chimney = box(22, 36, -50, -14, -20, -8)[:4]
    return [front, back] + walls + roof + [door] + windows + chimney


def icosahedron():
    phi = (1 + math.sqrt(5)) / 2
    v = []
    for a in (-1, 1):
        for b in (-phi, phi):
            v += [(0, a, b), (a, b, 0), (b, 0, a)]
    faces = []
    n = len(v)
    close = lambda i, j: abs(math.dist(v[i], v[j]) - 2) < 1e-9
    for i in range(n):
        for j in range(i + 1, n):
            for k in range(j + 1, n):
                if close(i, j) and close(j, k) and close(i, k):
                    faces.append([i, j, k])
    return [[tuple(60 * c for c in v[i]) for i in f] for f in faces]


def torus_point(R, r, u, v):
    return ((R + r * math.cos(v)) * math.cos(u), r * math.sin(v), (R + r * math.cos(v)) * math.sin(u))


def torus_scene(m=16, n=8, R=70, r=25):
    polys = []
    for i in range(m):
        for j in range(n):
            u0, u1 = 2 * math.pi * i / m, 2 * math.pi * (i + 1) / m
            v0, v1 = 2 * math.pi * j / n, 2 * math.pi * (j + 1) / n
            polys.append([torus_point(R, r, u0, v0), torus_point(R, r, u1, v0),
                          torus_point(R, r, u1, v1), torus_point(R, r, u0, v1)])
    return polys


def cube_graph():
    s = 50
    v = [(x, y, z) for z in (-s, s) for y in (-s, s) for x in (-s, s)]
    far = [0, 1, 3, 2, 0]
    near = [4, 5, 7, 6, 4]
    paths = [(far, 9), (near, 14)] + [([i, i + 4], 10) for i in range(4)]
    return v, paths


def sphere_graph(rings=11, around=24, radius=100):
    v = [(0, -radius, 0), (0, radius, 0)]  # the poles: top and bottom
    for k in range(rings):
        lat = math.pi * (k + 1) / (rings + 1) - math.pi / 2
        for i in range(around):
            lon = 2 * math.pi * i / around
            v.append((radius * math.cos(lat) * math.cos(lon), radius * math.sin(lat),
                      radius * math.cos(lat) * math.sin(lon)))
    at = lambda k, i: 2 + k * around + i % around
    paths = [([at(k, i) for i in range(around + 1)], 14) for k in range(rings)]
    paths += [([0] + [at(k, i) for k in range(rings)] + [1], 11) for i in range(around)]
    return v, paths


def torus_graph(m=32, n=16, R=80, r=30):
    v = [torus_point(R, r, 2 * math.pi * i / m, 2 * math.pi * j / n)
         for i in range(m) for j in range(n)]
    at = lambda i, j: (i % m) * n + j % n
    paths = [([at(i, j) for j in range(n + 1)], 9 + i % 6) for i in range(m)]
    paths += [([at(i, j) for i in range(m + 1)], 15) for j in range(n)]
    return v, paths


def terrain(size=48, spacing=5.0):
    """A lattice of hills: its vertices, the rows and columns as paths, and a colour by height
    for the edge that ends at each vertex."""
    def height(x, z):
        return (18 * math.sin(x / 23) * math.cos(z / 31) + 10 * math.sin((x + 2 * z) / 17)
                + 6 * math.cos((3 * x - z) / 13))
    half = (size - 1) * spacing / 2
    v = []
    for row in range(size):
        for col in range(size):
            x, z = col * spacing - half, row * spacing - half
            v.append((x, -height(x, z), z))  # y grows downward: heights go up the screen

    def colour(index):
        h = -v[index][1]
        return 1 if h < -14 else 2 if h < 2 else 6 if h < 14 else 7 if h < 22 else 15

    at = lambda row, col: row * size + col
    paths = [[at(row, c) for c in range(size)] for row in range(size)]
    paths += [[at(r, col) for r in range(size)] for col in range(size)]
    return v, paths, colour


def write_terrain(name):
    v, paths, colour = terrain()
    entries = []
    for p in paths:
        entries.append((p[0] + 1, 0))
        entries += [(i + 1, colour(i)) for i in p[1:]]
    lines = ["%s %s %s" % tuple(num(c) for c in p) for p in v]
    lines.append(str(len(entries)))
    lines += ["%d %d" % e for e in entries]
    with open(os.path.join(HERE, name), "w") as f:
        f.write("\n".join(lines) + "\n")
    return len(v)


def main():
    write_scene("cube.scene", cube())
    write_scene("pyramid.scene", pyramid())
    write_scene("house.scene", house())
    write_scene("icosahedron.scene", icosahedron())
    write_scene("torus.scene", torus_scene())
    counts = [
        ("cube.graph", write_graph("cube.graph", *cube_graph())),
        ("sphere.graph", write_graph("sphere.graph", *sphere_graph())),
        ("torus.graph", write_graph("torus.graph", *torus_graph())),
        ("terrain.graph", write_terrain("terrain.graph")),
    ]
    with open(os.path.join(HERE, "vertices.txt"), "w") as f:
        f.write("# graph file and its vertex count, for wkview --graph FILE --vertices N\n")
        for name, n in counts:
            f.write("%s %d\n" % (name, n))


if __name__ == "__main__":
    main()
