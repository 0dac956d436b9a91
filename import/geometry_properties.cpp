#include "geometry_properties.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>

#include <assimp/scene.h>

#include "assimp_text.h"
#include "scene/scene_file.h"

namespace minihost {

namespace {

using Vec3 = std::array<double, 3>;

Vec3 Minus(const Vec3& a, const Vec3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 Point(const aiVector3D& v) {
  return {v.x, v.y, v.z};
}

// p -> rows * p + offset.
struct Affine {
  std::array<Vec3, 3> rows{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  Vec3 offset{};

  Vec3 operator()(const Vec3& p) const {
    return {Dot(rows[0], p) + offset[0], Dot(rows[1], p) + offset[1], Dot(rows[2], p) + offset[2]};
  }
};

// A node's transformation, from its own axes to its parent's.
Affine Local(const aiMatrix4x4& m) {
  Affine a;
  a.rows = {{{m.a1, m.a2, m.a3}, {m.b1, m.b2, m.b3}, {m.c1, m.c2, m.c3}}};
  a.offset = {m.a4, m.b4, m.c4};
  return a;
}

// `inner` first, then `outer`.
Affine Then(const Affine& outer, const Affine& inner) {
  Affine a;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      a.rows[i][j] = outer.rows[i][0] * inner.rows[0][j] + outer.rows[i][1] * inner.rows[1][j] +
                     outer.rows[i][2] * inner.rows[2][j];
    a.offset[i] = Dot(outer.rows[i], inner.offset) + outer.offset[i];
  }
  return a;
}

// How long each of the node's unit axes comes out.
Vec3 AxisScales(const Affine& a) {
  Vec3 s;
  for (int j = 0; j < 3; ++j)
    s[j] = std::sqrt(a.rows[0][j] * a.rows[0][j] + a.rows[1][j] * a.rows[1][j] +
                     a.rows[2][j] * a.rows[2][j]);
  return s;
}

// The matrix that takes the cross product of two vectors to that of their images.
std::array<Vec3, 3> Cofactors(const std::array<Vec3, 3>& m) {
  return {{Cross(m[1], m[2]), Cross(m[2], m[0]), Cross(m[0], m[1])}};
}

double Determinant(const std::array<Vec3, 3>& m) {
  return Dot(m[0], Cross(m[1], m[2]));
}

// Each row has at most one entry: axes go to axes, so a box stays a box.
bool AxisAligned(const std::array<Vec3, 3>& m) {
  return std::all_of(m.begin(), m.end(), [](const Vec3& row) {
    return (row[0] != 0) + (row[1] != 0) + (row[2] != 0) <= 1;
  });
}

const aiMesh* MeshAt(const aiScene& scene, const aiNode& node, unsigned i) {
  if (node.mMeshes == nullptr || scene.mMeshes == nullptr || node.mMeshes[i] >= scene.mNumMeshes)
    return nullptr;
  return scene.mMeshes[node.mMeshes[i]];
}

bool FaceInMesh(const aiMesh& mesh, const aiFace& face) {
  return face.mIndices != nullptr &&
         std::all_of(face.mIndices, face.mIndices + face.mNumIndices,
                     [&](unsigned index) { return index < mesh.mNumVertices; });
}

// Twice the polygon's area, as a vector along its normal.
Vec3 AreaVector(const aiMesh& mesh, const aiFace& face) {
  const Vec3 first = Point(mesh.mVertices[face.mIndices[0]]);
  Vec3 sum{};
  for (unsigned k = 1; k + 1 < face.mNumIndices; ++k) {
    const Vec3 c = Cross(Minus(Point(mesh.mVertices[face.mIndices[k]]), first),
                         Minus(Point(mesh.mVertices[face.mIndices[k + 1]]), first));
    for (int i = 0; i < 3; ++i) sum[i] += c[i];
  }
  return sum;
}

struct PositionKey {
  std::array<std::uint32_t, 3> bits;
  bool operator==(const PositionKey& other) const { return bits == other.bits; }
};

struct PositionHash {
  std::size_t operator()(const PositionKey& key) const {
    std::uint64_t h = key.bits[0];
    h = h * 0x9E3779B97F4A7C15ull ^ key.bits[1];
    h = h * 0x9E3779B97F4A7C15ull ^ key.bits[2];
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

PositionKey KeyOf(const aiVector3D& v) {
  PositionKey key;
  const float coordinates[3] = {v.x == 0 ? 0.0f : v.x, v.y == 0 ? 0.0f : v.y,
                                v.z == 0 ? 0.0f : v.z};
  std::memcpy(key.bits.data(), coordinates, sizeof coordinates);
  return key;
}

// The polygons of a node's meshes, whose points of one position are one point (readers
// split a mesh by material and repeat a corner for each normal): whether they make closed
// surfaces, each edge shared by exactly two polygons that run along it in opposite
// directions, and the volume they enclose in the node's own axes, its sign by their winding.
struct Surface {
  bool closed = false;
  double volume = 0;
};

Surface SurfaceOf(const aiScene& scene, const aiNode& node) {
  std::unordered_map<PositionKey, std::uint32_t, PositionHash> ids;
  std::vector<Vec3> points;
  std::unordered_map<std::uint64_t, std::uint32_t> edges;
  std::vector<std::uint32_t> ring;
  double sixfold = 0;
  for (unsigned m = 0; m < node.mNumMeshes; ++m) {
    const aiMesh* mesh = MeshAt(scene, node, m);
    if (mesh == nullptr || mesh->mFaces == nullptr) return {};
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      // Points and lines are no surface.
      if (face.mNumIndices < 3) continue;
      if (mesh->mVertices == nullptr || !FaceInMesh(*mesh, face)) return {};
      ring.clear();
      for (unsigned k = 0; k < face.mNumIndices; ++k) {
        const aiVector3D& v = mesh->mVertices[face.mIndices[k]];
        const auto [at, added] = ids.try_emplace(KeyOf(v), static_cast<std::uint32_t>(ids.size()));
        if (added) points.push_back(Point(v));
        if (ring.empty() || ring.back() != at->second) ring.push_back(at->second);
      }
      while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
      // A polygon that welding made into a line or a point encloses nothing.
      if (ring.size() < 3) continue;
      for (std::size_t k = 0; k < ring.size(); ++k)
        ++edges[(std::uint64_t{ring[k]} << 32) | ring[(k + 1) % ring.size()]];
      // Cones from the first point, so that far-off coordinates lose no precision.
      const Vec3& origin = points.front();
      const Vec3 apex = Minus(points[ring[0]], origin);
      for (std::size_t k = 1; k + 1 < ring.size(); ++k)
        sixfold +=
            Dot(apex, Cross(Minus(points[ring[k]], origin), Minus(points[ring[k + 1]], origin)));
    }
  }
  const bool closed = !edges.empty() && std::all_of(edges.begin(), edges.end(), [&](const auto& e) {
    if (e.second != 1) return false;
    const auto back = edges.find((e.first << 32) | (e.first >> 32));
    return back != edges.end() && back->second == 1;
  });
  return {closed, sixfold / 6};
}

// What a property is computed from; each property asks for some of these.
enum Need : unsigned { kExtents = 1, kArea = 2, kVolume = 4 };

struct NodeMeasures {
  Vec3 extents{};  // longest first
  double area = 0;
  std::optional<double> volume;
};

std::optional<std::string> SizeText(const NodeMeasures& m) {
  std::string text;
  for (const double extent : m.extents) {
    const std::optional<std::string> one = MeasureText(extent);
    if (!one) return std::nullopt;
    text += (text.empty() ? "" : " x ") + *one;
  }
  return text;
}

struct ComputedProperty {
  std::string_view name;
  std::string_view type;
  unsigned needs;
  std::optional<std::string> (*text)(const NodeMeasures&);
};

constexpr ComputedProperty kComputed[] = {
    {"length", "float", kExtents, [](const NodeMeasures& m) { return MeasureText(m.extents[0]); }},
    {"width", "float", kExtents, [](const NodeMeasures& m) { return MeasureText(m.extents[1]); }},
    {"thickness", "float", kExtents,
     [](const NodeMeasures& m) { return MeasureText(m.extents[2]); }},
    {"size", "string", kExtents, SizeText},
    {"area", "float", kArea, [](const NodeMeasures& m) { return MeasureText(m.area); }},
    {"volume", "float", kVolume,
     [](const NodeMeasures& m) { return m.volume ? MeasureText(*m.volume) : std::nullopt; }},
};

}  // namespace

namespace {

// The six significant digits of `magnitude` (positive and finite) as they come out rounded,
// and the power of ten of the first: 0.0180004 gives "180004" and -2.
void SixDigits(double magnitude, char digits[6], int& exponent) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Scaled by an exact power of ten, the value is off by at most half a unit of the last
  // place (about 1e-10 here), so rounding it is exact unless it lies that near a half: the
  // quick way for nearly every value, to_chars's exact one for the rest.
  // The power of ten from the power of two, at most one off (log10 of 2 is 0.30103).
  int binary;
  std::frexp(magnitude, &binary);
  int e = static_cast<int>(std::floor((binary - 1) * 0.30103));
  for (int tries = 0; tries < 3 && std::abs(5 - e) <= 22; ++tries) {
    const int shift = 5 - e;
    const double scaled = shift >= 0 ? magnitude * kPowers[shift] : magnitude / kPowers[-shift];
    const double whole = std::floor(scaled);
    if (whole < 100000 || whole >= 1000000) {
      e += whole < 100000 ? -1 : 1;
      continue;
    }
    if (std::abs(scaled - whole - 0.5) < 1e-6) break;
    auto n = static_cast<std::uint32_t>(whole) + (scaled - whole > 0.5 ? 1 : 0);
    if (n == 1000000) {
      n = 100000;
      ++e;
    }
    for (int i = 5; i >= 0; --i, n /= 10) digits[i] = static_cast<char>('0' + n % 10);
    exponent = e;
    return;
  }
  // "d.ddddde+XX"
  char scientific[32];
  const char* end = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                  std::chars_format::scientific, 5)
                        .ptr;
  for (int i = 0; i < 6; ++i) digits[i] = scientific[i == 0 ? 0 : i + 1];
  exponent = 0;
  for (const char* at = scientific + 9; at < end; ++at) exponent = exponent * 10 + (*at - '0');
  if (scientific[8] == '-') exponent = -exponent;
}

}  // namespace

std::optional<std::string> MeasureText(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0) return std::string("0");
  char digits[6];
  int exponent;
  SixDigits(std::abs(value), digits, exponent);
  // A double's largest and smallest exponents take at most 330 characters in plain form.
  char text[340];
  std::size_t length = 0;
  if (value < 0) text[length++] = '-';
  std::size_t count = 6;
  while (count > 1 && digits[count - 1] == '0') --count;
  const int point = exponent + 1;
  if (point <= 0) {
    text[length++] = '0';
    text[length++] = '.';
    for (int i = point; i < 0; ++i) text[length++] = '0';
    for (std::size_t i = 0; i < count; ++i) text[length++] = digits[i];
  } else {
    const auto whole = static_cast<std::size_t>(point);
    for (std::size_t i = 0; i < std::max(whole, count); ++i) {
      if (i == whole) text[length++] = '.';
      text[length++] = i < count ? digits[i] : '0';
    }
  }
  return std::string(text, length);
}

bool IsComputedProperty(std::string_view name) {
  return std::any_of(std::begin(kComputed), std::end(kComputed),
                     [&](const ComputedProperty& p) { return SameNoCase(name, p.name); });
}

double ModelMillimetres(const aiScene& scene, LengthUnit fileUnits) {
  if (ReadBy(scene, "glTF") || ReadBy(scene, "Collada")) return 1000;
  if (ReadBy(scene, "FBX")) {
    // Centimetres per unit, 1 where the file says nothing.
    double centimetres = 1;
    float single;
    if (scene.mMetaData->Get("UnitScaleFactor", single)) centimetres = single;
    scene.mMetaData->Get("UnitScaleFactor", centimetres);
    return std::isfinite(centimetres) && centimetres > 0 ? centimetres * 10 : 10;
  }
  return MillimetresPer(fileUnits);
}

// Measures nodes in their own axes, scaled as they stand in the whole scene and in the
// units asked for. What a mesh or a node's surface costs to find is found once.
class GeometryProperties::Measurer {
 public:
  // What Measure gave for the node that GeometryProperties::Measure was last given.
  std::optional<NodeMeasures> current;

  Measurer(const aiScene& scene, double unit) : scene_(scene), meshes_(scene.mNumMeshes) {
    if (scene.mRootNode == nullptr) return;
    // Each node's axes as the whole scene scales them, the root's own transformation
    // included (the Collada and 3DS readers put the file's unit scale there).
    const Affine units{{{{unit, 0, 0}, {0, unit, 0}, {0, 0, unit}}}, {}};
    // In the order that the mapping visits the nodes (depth first, children in order),
    // so that each is found a step or two after the one before.
    struct Placed {
      const aiNode* node;
      Affine world;
      int depth;
    };
    std::vector<Placed> pending{
        {scene.mRootNode, Then(units, Local(scene.mRootNode->mTransformation)), 0}};
    while (!pending.empty()) {
      const Placed next = pending.back();
      pending.pop_back();
      // A tree deeper than a scene may be is refused once it is mapped; measuring it first
      // would cost the square of its depth.
      if (next.depth > kMaxSceneDepth) {
        scales_.clear();
        return;
      }
      scales_.emplace_back(next.node, AxisScales(next.world));
      ForChildren(*next.node, [&](const aiNode& child) {
        pending.push_back({&child, Then(next.world, Local(child.mTransformation)), next.depth + 1});
      });
    }
  }

  // None for a node without geometry, or one that is not in the scene.
  std::optional<NodeMeasures> Measure(const aiNode& node, unsigned needs) {
    const Vec3* scale = ScaleOf(node);
    if (scale == nullptr) return std::nullopt;
    // The node's own axes, stretched as the scene stretches them.
    Affine axes;
    for (int i = 0; i < 3; ++i) axes.rows[i][i] = (*scale)[i];
    Totals totals;
    if (node.mNumMeshes != 0) {
      AddNode(node, axes, needs, totals);
    } else {
      // An assembly: every mesh below it, placed in its axes.
      ForChildren(node, [&](const aiNode& child) {
        pending_.emplace_back(&child, Then(axes, Local(child.mTransformation)));
      });
      while (!pending_.empty()) {
        const std::pair<const aiNode*, Affine> next = pending_.back();
        pending_.pop_back();
        AddNode(*next.first, next.second, needs, totals);
        ForChildren(*next.first, [&](const aiNode& child) {
          pending_.emplace_back(&child, Then(next.second, Local(child.mTransformation)));
        });
      }
    }
    if (!totals.points) return std::nullopt;
    NodeMeasures measures;
    for (int i = 0; i < 3; ++i) measures.extents[i] = totals.high[i] - totals.low[i];
    std::sort(measures.extents.begin(), measures.extents.end(), std::greater<double>());
    measures.area = totals.area;
    if ((needs & kVolume) != 0 && totals.closed) measures.volume = totals.volume;
    return measures;
  }

 private:
  struct MeshData {
    bool bounded = false;
    Vec3 low{}, high{};
    bool faced = false;
    std::vector<Vec3> areaVectors;  // each polygon's, in the mesh's own axes
  };

  struct Totals {
    bool points = false;
    Vec3 low{}, high{};
    double area = 0;
    bool closed = true;
    double volume = 0;
  };

  // From where the last look-up ended: the mapping asks in the order of scales_, so that a
  // look-up takes a step or two, and any other order still finds the node.
  const Vec3* ScaleOf(const aiNode& node) {
    for (std::size_t tried = 0; tried < scales_.size(); ++tried, ++next_) {
      if (next_ == scales_.size()) next_ = 0;
      if (scales_[next_].first == &node) return &scales_[next_].second;
    }
    return nullptr;
  }

  template <class Visit>
  static void ForChildren(const aiNode& node, Visit visit) {
    if (node.mChildren == nullptr) return;
    for (unsigned i = node.mNumChildren; i-- > 0;)
      if (node.mChildren[i] != nullptr) visit(*node.mChildren[i]);
  }

  // The node's own meshes, placed by `place`.
  void AddNode(const aiNode& node, const Affine& place, unsigned needs, Totals& totals) {
    if (node.mNumMeshes == 0) return;
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
      const aiMesh* mesh = MeshAt(scene_, node, m);
      if (mesh == nullptr || mesh->mVertices == nullptr || mesh->mNumVertices == 0) continue;
      MeshData& data = meshes_[node.mMeshes[m]];
      AddPoints(*mesh, data, place, totals);
      if ((needs & kArea) != 0) {
        const std::array<Vec3, 3> cofactors = Cofactors(place.rows);
        for (const Vec3& v : AreaVectors(*mesh, data))
          totals.area += std::sqrt(Dot(cofactors[0], v) * Dot(cofactors[0], v) +
                                   Dot(cofactors[1], v) * Dot(cofactors[1], v) +
                                   Dot(cofactors[2], v) * Dot(cofactors[2], v)) /
                         2;
      }
    }
    if ((needs & kVolume) != 0 && totals.closed) {
      auto found = surfaces_.find(&node);
      if (found == surfaces_.end()) found = surfaces_.emplace(&node, SurfaceOf(scene_, node)).first;
      totals.closed = found->second.closed;
      totals.volume += std::abs(found->second.volume * Determinant(place.rows));
    }
  }

  void AddPoints(const aiMesh& mesh, MeshData& data, const Affine& place, Totals& totals) {
    auto add = [&](const Vec3& p) {
      for (int i = 0; i < 3; ++i) {
        totals.low[i] = totals.points ? std::min(totals.low[i], p[i]) : p[i];
        totals.high[i] = totals.points ? std::max(totals.high[i], p[i]) : p[i];
      }
      totals.points = true;
    };
    if (!AxisAligned(place.rows)) {
      for (unsigned v = 0; v < mesh.mNumVertices; ++v) add(place(Point(mesh.mVertices[v])));
      return;
    }
    if (!data.bounded) {
      data.low = data.high = Point(mesh.mVertices[0]);
      for (unsigned v = 1; v < mesh.mNumVertices; ++v)
        for (int i = 0; i < 3; ++i) {
          data.low[i] = std::min(data.low[i], static_cast<double>(mesh.mVertices[v][i]));
          data.high[i] = std::max(data.high[i], static_cast<double>(mesh.mVertices[v][i]));
        }
      data.bounded = true;
    }
    // The box's two opposite corners stay opposite corners.
    add(place(data.low));
    add(place(data.high));
  }

  const std::vector<Vec3>& AreaVectors(const aiMesh& mesh, MeshData& data) {
    if (data.faced) return data.areaVectors;
    data.faced = true;
    if (mesh.mFaces == nullptr) return data.areaVectors;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f)
      if (mesh.mFaces[f].mNumIndices >= 3 && FaceInMesh(mesh, mesh.mFaces[f]))
        data.areaVectors.push_back(AreaVector(mesh, mesh.mFaces[f]));
    return data.areaVectors;
  }

  const aiScene& scene_;
  std::vector<MeshData> meshes_;
  // Each node's axis scales in the whole scene, and where the next look-up starts.
  std::vector<std::pair<const aiNode*, Vec3>> scales_;
  std::size_t next_ = 0;
  std::vector<std::pair<const aiNode*, Affine>> pending_;
  std::unordered_map<const aiNode*, Surface> surfaces_;
};

GeometryProperties::GeometryProperties(const aiScene& scene, const ImportOptions& options)
    : listing_(options.listProperties) {
  for (const AttribDef& def : options.attributes) {
    const auto named =
        std::find_if(std::begin(kComputed), std::end(kComputed),
                     [&](const ComputedProperty& p) { return SameNoCase(def.name, p.name); });
    byAttribute_.push_back(
        named == std::end(kComputed) ? -1 : static_cast<int>(named - std::begin(kComputed)));
    if (named != std::end(kComputed)) needs_ |= named->needs;
  }
  if (listing_)
    for (const ComputedProperty& p : kComputed) needs_ |= p.needs;
  if (needs_ == 0) return;
  const double unit = ModelMillimetres(scene, options.fileUnits) / MillimetresPer(options.units);
  measurer_ = std::make_unique<Measurer>(scene, unit);
}

GeometryProperties::~GeometryProperties() = default;

void GeometryProperties::Measure(const aiNode& node) {
  if (measurer_ != nullptr) measurer_->current = measurer_->Measure(node, needs_);
}

std::optional<std::string> GeometryProperties::Text(std::size_t attribute) const {
  if (measurer_ == nullptr || !measurer_->current || byAttribute_[attribute] < 0)
    return std::nullopt;
  return kComputed[static_cast<std::size_t>(byAttribute_[attribute])].text(*measurer_->current);
}

void GeometryProperties::List(std::vector<NodeProperty>& properties) const {
  if (measurer_ == nullptr || !measurer_->current) return;
  for (const ComputedProperty& p : kComputed) {
    std::optional<std::string> text = p.text(*measurer_->current);
    if (text)
      properties.push_back(
          {std::string(p.name), PropertySource::kGeometry, std::string(p.type), std::move(text)});
  }
}

}  // namespace minihost
