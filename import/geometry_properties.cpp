#include "geometry_properties.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

#include <assimp/scene.h>

#include "assimp_affine.h"
#include "assimp_text.h"
#include "closed_surface.h"
#include "measure_text.h"
#include "mesh_area.h"
#include "mesh_box.h"
#include "model_unit.h"
#include "size_rounding.h"
#include "scene/scene_file.h"

namespace modelimport {

namespace {

const aiMesh* MeshAt(const aiScene& scene, const aiNode& node, unsigned i) {
  if (node.mMeshes == nullptr || scene.mMeshes == nullptr || node.mMeshes[i] >= scene.mNumMeshes)
    return nullptr;
  return scene.mMeshes[node.mMeshes[i]];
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
      if (next.depth > scene::kMaxSceneDepth) {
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
    if (!totals.bounds.points) return;
    NodeMeasures measures;
    for (int i = 0; i < 3; ++i) measures.extents[i] = totals.bounds.high[i] - totals.bounds.low[i];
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
    std::optional<MeshBox> box;
    std::optional<double> area;  // in its own axes
  };

  struct Totals {
    bool pointNotFinite = false;
    bool placingNotFinite = false;
    PointBounds bounds;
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
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
      const aiMesh* mesh = MeshAt(scene_, node, m);
      if (mesh == nullptr || mesh->mVertices == nullptr || mesh->mNumVertices == 0) continue;
      MeshData& data = meshes_[node.mMeshes[m]];
      if (!data.box) data.box = BoxOf(*mesh);
      if (!data.box->finite) {
        totals.pointNotFinite = true;
        continue;
      }
      AddPlaced(*mesh, *data.box, place, totals.bounds);
      if ((needs & kArea) == 0) continue;
      if (similar > 0) {
        if (!data.area) data.area = OwnArea(*mesh);
        totals.area += similar * similar * *data.area;
        continue;
      }
      totals.area += PlacedArea(*mesh, place.rows);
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

}  // namespace modelimport
