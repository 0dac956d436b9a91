#include "geometry_properties.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

#include <assimp/scene.h>

#include "affine.h"
#include "assimp_text.h"
#include "closed_surface.h"
#include "measure_text.h"
#include "size_rounding.h"
#include "scene/scene_file.h"

namespace minihost {

namespace {

Vec3 Point(const aiVector3D& v) {
  return {v.x, v.y, v.z};
}

// A node's transformation, from its own axes to its parent's.
Affine Local(const aiMatrix4x4& m) {
  Affine a;
  a.rows = {{{m.a1, m.a2, m.a3}, {m.b1, m.b2, m.b3}, {m.c1, m.c2, m.c3}}};
  a.offset = {m.a4, m.b4, m.c4};
  return a;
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

// What a property is computed from; each property asks for some of these.
enum Need : unsigned { kExtents = 1, kArea = 2, kVolume = 4 };

struct NodeMeasures {
  Vec3 extents{};  // longest first
  double area = 0;
  std::optional<double> volume;
};

// A size as its text: rounded to the step where one is asked for, else as MeasureText.
std::optional<std::string> ExtentText(double extent, const SizeRounding& rounding) {
  return rounding.Rounds() ? RoundedText(extent, rounding) : MeasureText(extent);
}

std::optional<std::string> SizeText(const NodeMeasures& m, const SizeRounding& rounding) {
  std::string text;
  for (const double extent : m.extents) {
    const std::optional<std::string> one = ExtentText(extent, rounding);
    if (!one) return std::nullopt;
    text += (text.empty() ? "" : " x ") + *one;
  }
  return text;
}

struct ComputedProperty {
  std::string_view name;
  std::string_view type;
  unsigned needs;
  std::optional<std::string> (*text)(const NodeMeasures&, const SizeRounding&);
};

// The sizes take the rounding; area and volume, whose step would be another, do not.
constexpr ComputedProperty kComputed[] = {
    {"length", "float", kExtents,
     [](const NodeMeasures& m, const SizeRounding& r) { return ExtentText(m.extents[0], r); }},
    {"width", "float", kExtents,
     [](const NodeMeasures& m, const SizeRounding& r) { return ExtentText(m.extents[1], r); }},
    {"thickness", "float", kExtents,
     [](const NodeMeasures& m, const SizeRounding& r) { return ExtentText(m.extents[2], r); }},
    {"size", "string", kExtents, SizeText},
    {"area", "float", kArea,
     [](const NodeMeasures& m, const SizeRounding&) { return MeasureText(m.area); }},
    {"volume", "float", kVolume,
     [](const NodeMeasures& m, const SizeRounding&) {
       return m.volume ? MeasureText(*m.volume) : std::nullopt;
     }},
};

// How many millimetres one of the model's own units is: what its format says (glTF is in
// metres, FBX says so in its scene, the Collada reader has already scaled to metres), else
// `fileUnits`.
struct ModelUnit {
  double millimetres = 1;
  // The Collada reader puts the file's unit into the root's transformation, where one that
  // is no length (0, negative, not a number) makes every size 0 or none: then the root's
  // own scale is dropped, and the unit taken as Collada's own, the metre.
  bool rootScaleDropped = false;
  // Why the unit that the file names was not taken, for the user; empty where it was.
  std::string note;
  // The format names no unit: `fileUnits` was taken.
  bool assumed = false;
};

ModelUnit UnitOf(const aiScene& scene, LengthUnit fileUnits) {
  if (ReadBy(scene, "glTF")) return {1000, false, ""};
  if (ReadBy(scene, "Collada")) {
    const Linear root = Local(scene.mRootNode->mTransformation).rows;
    if (Finite(root) && Determinant(root) > 0) return {1000, false, ""};
    return {1000, true,
            "its unit (<unit meter>) is no positive length: its sizes are taken in metres, "
            "Collada's own unit"};
  }
  if (ReadBy(scene, "FBX")) {
    // Centimetres per unit, 1 where the file says nothing.
    double centimetres = 1;
    float single;
    if (scene.mMetaData->Get("UnitScaleFactor", single)) centimetres = single;
    scene.mMetaData->Get("UnitScaleFactor", centimetres);
    if (std::isfinite(centimetres) && centimetres > 0) return {centimetres * 10, false, ""};
    return {10, false,
            "its UnitScaleFactor is no positive length: its sizes are taken in centimetres, "
            "FBX's own unit"};
  }
  return {MillimetresPer(fileUnits), false, "", true};
}

// Why a node that has geometry has no sizes.
constexpr std::string_view kPointNotFinite =
    "a point of its geometry has a coordinate that is not a finite number";
constexpr std::string_view kPlacingNotFinite =
    "its transformation in the scene holds a number that is not finite";
constexpr std::string_view kTooLarge = "its sizes are beyond what a number holds";

}  // namespace

bool IsComputedProperty(std::string_view name) {
  return std::any_of(std::begin(kComputed), std::end(kComputed),
                     [&](const ComputedProperty& p) { return SameNoCase(name, p.name); });
}

std::vector<std::string_view> ComputedPropertyNames() {
  std::vector<std::string_view> names;
  for (const ComputedProperty& p : kComputed) names.push_back(p.name);
  return names;
}

// Measures nodes in their own axes, stretched as they stand in the whole scene (the
// rotation of their placing taken out: affine.h, Stretch) and in the units asked for. What
// a mesh or a list of meshes costs to find is found once, for all the nodes that show it.
class GeometryProperties::Measurer {
 public:
  // What Measure gave for the node that GeometryProperties::Measure was last given, and
  // why it gave nothing for a node with geometry.
  std::optional<NodeMeasures> current;
  std::string_view unmeasured;

  Measurer(const aiScene& scene, double unit, bool rootScaleDropped)
      : scene_(scene), meshes_(scene.mNumMeshes) {
    if (scene.mRootNode == nullptr) return;
    // Each node's axes as the whole scene scales them, the root's own transformation
    // included (the Collada and 3DS readers put the file's unit scale there).
    const Affine units{{{{unit, 0, 0}, {0, unit, 0}, {0, 0, unit}}}, {}};
    Affine root = Local(scene.mRootNode->mTransformation);
    if (rootScaleDropped) root.rows = Affine().rows;
    // In the order that the mapping visits the nodes (depth first, children in order),
    // so that each is found a step or two after the one before.
    struct Placed {
      const aiNode* node;
      Affine world;
      int depth;
    };
    std::vector<Placed> pending{{scene.mRootNode, Then(units, root), 0}};
    while (!pending.empty()) {
      const Placed next = pending.back();
      pending.pop_back();
      // A tree deeper than a scene may be is refused once it is mapped; measuring it first
      // would cost the square of its depth.
      if (next.depth > kMaxSceneDepth) {
        stretches_.clear();
        return;
      }
      stretches_.emplace_back(next.node,
                              Finite(next.world.rows) ? Stretch(next.world.rows) : next.world.rows);
      ForChildren(*next.node, [&](const aiNode& child) {
        pending.push_back({&child, Then(next.world, Local(child.mTransformation)), next.depth + 1});
      });
    }
  }

  void Measure(const aiNode& node, unsigned needs) {
    current.reset();
    unmeasured = {};
    const Linear* stretch = StretchOf(node);
    if (stretch == nullptr) return;
    // The node's own axes, stretched as the scene stretches them.
    Affine axes;
    axes.rows = *stretch;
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
    // Any of these would leave some sizes out and others wrong, the more so by the order
    // of the points: the node has none.
    if (totals.pointNotFinite) {
      unmeasured = kPointNotFinite;
      return;
    }
    if (totals.placingNotFinite) {
      unmeasured = kPlacingNotFinite;
      return;
    }
    if (!totals.points) return;
    NodeMeasures measures;
    for (int i = 0; i < 3; ++i) measures.extents[i] = totals.high[i] - totals.low[i];
    std::sort(measures.extents.begin(), measures.extents.end(), std::greater<double>());
    measures.area = totals.area;
    if ((needs & kVolume) != 0 && totals.closed) measures.volume = totals.volume;
    if (!std::isfinite(measures.extents[0]) || !std::isfinite(measures.area) ||
        !std::isfinite(measures.volume.value_or(0))) {
      unmeasured = kTooLarge;
      return;
    }
    current = measures;
  }

 private:
  // What a mesh gives alike wherever it is shown.
  struct MeshData {
    bool bounded = false;
    bool finite = true;
    Vec3 low{}, high{};
    bool faced = false;
    double area = 0;  // in its own axes
  };

  struct Totals {
    bool points = false;
    bool pointNotFinite = false;
    bool placingNotFinite = false;
    Vec3 low{}, high{};
    double area = 0;
    bool closed = true;
    double volume = 0;
  };

  // From where the last look-up ended: the mapping asks in the order of stretches_, so that
  // a look-up takes a step or two, and any other order still finds the node.
  const Linear* StretchOf(const aiNode& node) {
    for (std::size_t tried = 0; tried < stretches_.size(); ++tried, ++next_) {
      if (next_ == stretches_.size()) next_ = 0;
      if (stretches_[next_].first == &node) return &stretches_[next_].second;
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
    if (!Finite(place.rows)) {
      totals.placingNotFinite = true;
      return;
    }
    // A similarity (a rotation and one scale for all axes) takes every area by one factor.
    const double similar = SimilarityFactor(place.rows);
    const Linear cofactors = Cofactors(place.rows);
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
      const aiMesh* mesh = MeshAt(scene_, node, m);
      if (mesh == nullptr || mesh->mVertices == nullptr || mesh->mNumVertices == 0) continue;
      MeshData& data = Bounded(*mesh, meshes_[node.mMeshes[m]]);
      if (!data.finite) {
        totals.pointNotFinite = true;
        continue;
      }
      AddPoints(*mesh, data, place, totals);
      if ((needs & kArea) == 0) continue;
      if (similar > 0) {
        totals.area += similar * similar * OwnArea(*mesh, data);
        continue;
      }
      ForPolygons(*mesh, [&](const Vec3& v) {
        totals.area += std::sqrt(Dot(cofactors[0], v) * Dot(cofactors[0], v) +
                                 Dot(cofactors[1], v) * Dot(cofactors[1], v) +
                                 Dot(cofactors[2], v) * Dot(cofactors[2], v)) /
                       2;
      });
    }
    if ((needs & kVolume) != 0 && totals.closed) {
      std::vector<unsigned> shown(node.mMeshes, node.mMeshes + node.mNumMeshes);
      auto found = surfaces_.find(shown);
      if (found == surfaces_.end())
        found =
            surfaces_.emplace(std::move(shown), SurfaceOf(scene_, node.mMeshes, node.mNumMeshes))
                .first;
      totals.closed = found->second.closed;
      totals.volume += std::abs(found->second.volume * Determinant(place.rows));
    }
  }

  // The mesh's box in its own axes, and whether its points are all finite.
  static MeshData& Bounded(const aiMesh& mesh, MeshData& data) {
    if (data.bounded) return data;
    data.bounded = true;
    data.low = data.high = Point(mesh.mVertices[0]);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v)
      for (int i = 0; i < 3; ++i) {
        const double c = mesh.mVertices[v][i];
        data.finite = data.finite && std::isfinite(c);
        data.low[i] = std::min(data.low[i], c);
        data.high[i] = std::max(data.high[i], c);
      }
    return data;
  }

  static void AddPoints(const aiMesh& mesh, const MeshData& data, const Affine& place,
                        Totals& totals) {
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
    // The box's two opposite corners stay opposite corners.
    add(place(data.low));
    add(place(data.high));
  }

  // Twice each polygon's area as a vector along its normal, in the mesh's own axes.
  template <class Visit>
  static void ForPolygons(const aiMesh& mesh, Visit visit) {
    if (mesh.mFaces == nullptr) return;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f)
      if (mesh.mFaces[f].mNumIndices >= 3 && FaceInMesh(mesh, mesh.mFaces[f]))
        visit(AreaVector(mesh, mesh.mFaces[f]));
  }

  static double OwnArea(const aiMesh& mesh, MeshData& data) {
    if (data.faced) return data.area;
    data.faced = true;
    ForPolygons(mesh, [&](const Vec3& v) { data.area += std::sqrt(Dot(v, v)) / 2; });
    return data.area;
  }

  const aiScene& scene_;
  std::vector<MeshData> meshes_;
  // Each node's stretch in the whole scene, and where the next look-up starts.
  std::vector<std::pair<const aiNode*, Linear>> stretches_;
  std::size_t next_ = 0;
  std::vector<std::pair<const aiNode*, Affine>> pending_;
  // By the list of meshes that a node shows, so that its copies find it.
  std::map<std::vector<unsigned>, Surface> surfaces_;
};

GeometryProperties::GeometryProperties(const aiScene& scene, const ImportOptions& options)
    : listing_(options.listProperties), rounding_(options.rounding) {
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
  const ModelUnit model = UnitOf(scene, options.fileUnits);
  unitNote_ = model.note;
  unitAssumed_ = model.assumed;
  measurer_ = std::make_unique<Measurer>(scene, model.millimetres / MillimetresPer(options.units),
                                         model.rootScaleDropped);
}

GeometryProperties::~GeometryProperties() = default;

void GeometryProperties::Measure(const aiNode& node) {
  if (measurer_ != nullptr) measurer_->Measure(node, needs_);
}

std::string_view GeometryProperties::Unmeasured() const {
  return measurer_ == nullptr ? std::string_view() : measurer_->unmeasured;
}

std::optional<std::string> GeometryProperties::Text(std::size_t attribute) const {
  if (measurer_ == nullptr || !measurer_->current || byAttribute_[attribute] < 0)
    return std::nullopt;
  return kComputed[static_cast<std::size_t>(byAttribute_[attribute])].text(*measurer_->current,
                                                                           rounding_);
}

void GeometryProperties::List(std::vector<NodeProperty>& properties) const {
  if (measurer_ == nullptr || !measurer_->current) return;
  for (const ComputedProperty& p : kComputed) {
    std::optional<std::string> text = p.text(*measurer_->current, rounding_);
    if (text)
      properties.push_back(
          {std::string(p.name), PropertySource::kGeometry, std::string(p.type), std::move(text)});
  }
}

}  // namespace minihost
