/*
 * Writes a glTF 2.0 scene that places one sphere mesh through many nodes, as a text file with a
 * binary buffer beside it. The sphere is built in memory first; its points and then its corner
 * indices go to the buffer back to back, and the text describes them by byte offsets that must
 * match that order. The caller gets the number of triangles the mesh really has, which may differ
 * from the number asked for.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures.h"

namespace bench {

namespace {

// A UV sphere of radius 1, its triangles wound outwards: a pole, rings of `segments`
// points, the other pole; every edge shared by two triangles, so it is closed.
struct Sphere {
  std::vector<float> positions;
  std::vector<std::uint32_t> indices;
};

// Gives 2 * segments * (rings - 1) triangles: 4 segments and 2 rings make 8 of them on 6 points.
// With 2 rings the band loop does nothing and both pole fans share the single ring.
Sphere UvSphere(int segments, int rings) {
  Sphere sphere;
  const double pi = 3.14159265358979323846;
  auto point = [&](double x, double y, double z) {
    sphere.positions.insert(sphere.positions.end(),
                            {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  };
  point(0, 0, 1);
  for (int r = 1; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const double theta = pi * r / rings, phi = 2 * pi * s / segments;
      point(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    }
  point(0, 0, -1);
  const auto south = static_cast<std::uint32_t>(sphere.positions.size() / 3 - 1);
  // Index of point s on ring r, counted from 1 because index 0 is the pole. The remainder closes
  // the ring: with 8 segments, at(2, 8) is 9, the same point as at(2, 0).
  auto at = [&](int r, int s) {
    return static_cast<std::uint32_t>(1 + (r - 1) * segments + s % segments);
  };
  auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    sphere.indices.insert(sphere.indices.end(), {a, b, c});
  };
  for (int s = 0; s < segments; ++s) {
    triangle(0, at(1, s), at(1, s + 1));
    for (int r = 1; r + 1 < rings; ++r) {
      triangle(at(r, s), at(r + 1, s), at(r + 1, s + 1));
      triangle(at(r, s), at(r + 1, s + 1), at(r, s + 1));
    }
    // The ring corners come in the opposite order to the first fan, since the ring runs the other
    // way when seen from below; otherwise these faces would point inwards.
    triangle(south, at(rings - 1, s + 1), at(rings - 1, s));
  }
  return sphere;
}

}  // namespace

long WriteSphereGltf(const std::string& path, long triangles, long instances) {
  // With twice as many segments as rings there are 4 * rings * (rings - 1) triangles, roughly 4 *
  // rings squared. Asking for 1000 gives sqrt(250) = 15.8, so 16 rings and 960 triangles.
  const int rings = std::max(2, static_cast<int>(std::lround(std::sqrt(triangles / 4.0))));
  const Sphere sphere = UvSphere(2 * rings, rings);
  const std::string buffer = path + ".bin";
  FILE* bin = CreateFile(buffer, "wb");
  std::fwrite(sphere.positions.data(), sizeof(float), sphere.positions.size(), bin);
  std::fwrite(sphere.indices.data(), sizeof(std::uint32_t), sphere.indices.size(), bin);
  CloseFile(bin, buffer);
  const std::size_t points = sphere.positions.size() / 3, corners = sphere.indices.size();
  FILE* out = CreateFile(path, "w");
  std::fputs("{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[", out);
  for (long i = 0; i < instances; ++i) std::fprintf(out, "%s%ld", i == 0 ? "" : ",", i);
  std::fputs("]}],\n\"nodes\":[", out);
  // Each turned about its own axis by its own angle, in a grid.
  for (long i = 0; i < instances; ++i) {
    // A unit quaternion takes the sine and cosine of half the angle. The three factors are the
    // direction (1, 2, 3) scaled to length 1, so the rotation stays normalized; node 0 is not
    // turned.
    const double half = 0.37 * static_cast<double>(i) / 2;
    const double x = std::sin(half) * 0.267261, y = std::sin(half) * 0.534522,
                 z = std::sin(half) * 0.801784;
    std::fprintf(out,
                 "%s{\"name\":\"Ball%02ld\",\"mesh\":0,\"translation\":[%ld,%ld,0],"
                 "\"rotation\":[%.9g,%.9g,%.9g,%.9g]}",
                 i == 0 ? "" : ",\n", i + 1, 3 * (i % 1000), 3 * (i / 1000), x, y, z,
                 std::cos(half));
  }
  // The uri is resolved relative to the glTF file, so only the file name goes in. Without a slash,
  // npos + 1 wraps to 0 and the whole name is kept.
  const std::string name = buffer.substr(buffer.find_last_of('/') + 1);
  // A point takes 12 bytes and an index 4, so the indices start at 12 * points. For 6 points and
  // 24 corners that is offset 72, length 96 and a buffer of 168 bytes.
  std::fprintf(
      out,
      "],\n\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
      "\n\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":%zu,"
      "\"type\":\"VEC3\",\"min\":[-1,-1,-1],\"max\":[1,1,1]},{\"bufferView\":1,"
      "\"componentType\":5125,\"count\":%zu,\"type\":\"SCALAR\"}],\n\"bufferViews\":["
      "{\"buffer\":0,\"byteOffset\":0,\"byteLength\":%zu},{\"buffer\":0,\"byteOffset\":"
      "%zu,\"byteLength\":%zu}],\n\"buffers\":[{\"byteLength\":%zu,\"uri\":\"%s\"}]}\n",
      points, corners, 12 * points, 12 * points, 4 * corners, 12 * points + 4 * corners,
      name.c_str());
  CloseFile(out, path);
  return static_cast<long>(corners / 3);
}

}  // namespace bench
