#pragma once
#include <cstdint>

namespace rb {

/// Identity and edit counter of a CPU-side resource (mesh, texture). GPU caches key their copies on
/// the id and upload again when the revision moves. Copying a resource makes a new resource with a
/// new id; assigning into an existing one keeps its id and counts as an edit.
class ResourceStamp {
 public:
  /// A fresh id at revision 1.
  ResourceStamp();
  /// A copy is a different resource: fresh id, revision 1.
  ResourceStamp(const ResourceStamp& other);
  /// Keeps this id and bumps the revision, since the content was replaced.
  ResourceStamp& operator=(const ResourceStamp& other);
  /// Process-unique id, never reused.
  uint64_t Id() const { return id_; }
  /// Increases on every edit.
  uint64_t Revision() const { return revision_; }
  /// Records an edit.
  void Touch() { ++revision_; }

 private:
  uint64_t id_;
  uint64_t revision_ = 1;
};

}  // namespace rb
