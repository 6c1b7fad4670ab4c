#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavigationSystem.h"

#include "tests/engine/navigation/NavigationTestSupport.h"

namespace rb {
namespace {

// A scene with ground and a wall; `wallX` moves the wall.
std::string Yard(float wallX) {
  // Doubled braces are fmt's way to write literal ones, and the single pair takes `wallX`. The
  // wall is 8 m long, so it spans wallX - 4 to wallX + 4.
  return fmt::format(R"({{"objects": [
    {{"id": 1, "name": "Navigation", "components": [{{"type": "NavMeshSurface"}}]}},
    {{"id": 2, "name": "Ground", "scale": [3, 1, 3], "components": [
      {{"type": "MeshRenderer", "mesh": "Plane"}}, {{"type": "NavMeshModifier"}}]}},
    {{"id": 3, "name": "Wall", "position": [{}, 1, 0], "scale": [8, 2, 1], "components": [
      {{"type": "MeshRenderer", "mesh": "Cube"}}, {{"type": "NavMeshModifier", "area": 1}}]}}]}})",
                     wallX);
}

// The cache file: a 40-byte header (magic, version, reserved, input hash, data size, checksum),
// then the Detour tile, whose header starts with 32-bit magic, version, x, y, layer, user id,
// polygon count and vertex count, 100 bytes in all, followed by the vertices (12 bytes each) and
// the polygons (32 bytes each: first link, then six corner indices of 16 bits).
constexpr std::size_t kDataSizeAt = 24;
constexpr std::size_t kChecksumAt = 32;
constexpr std::size_t kTileStart = 40;
constexpr std::size_t kTileHeaderSize = 100;
constexpr std::size_t kPolyCount = kTileStart + 24;
constexpr std::size_t kVertCount = kTileStart + 28;

int ReadInt(const std::string& bytes, std::size_t at) {
  int value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Gives the file's header the size and checksum of the data it now holds.
void Seal(std::string& bytes) {
  const std::uint64_t size = bytes.size() - kTileStart;
  const std::uint64_t checksum = HashBytes(bytes.data() + kTileStart, size);
  std::memcpy(bytes.data() + kDataSizeAt, &size, sizeof size);
  std::memcpy(bytes.data() + kChecksumAt, &checksum, sizeof checksum);
}

void SealedEdit(std::string& bytes, std::size_t at, int value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
  Seal(bytes);
}

/// Runs each load in a new engine sharing one cache folder, as a second start of the game does.
class NavMeshCacheTest : public test::NavigationFixture {
 protected:
  void SetUp() override {
    NavigationFixture::SetUp();
    cacheDir_ = contentDir_ / "cache" / "navmesh";
  }
  /// A new engine (the old one ends) that loads the yard scene and runs a frame.
  void LoadYard(float wallX) {
    // The old engine has to end first: assigning the new one directly would construct it while the
    // old one still runs on the same registry and store.
    engine_.reset();
    Engine::Options options;
    options.contentDir = contentDir_;
    options.registry = &registry_;
    options.store = store_.get();
    options.cacheDir = cacheDir_;
    engine_ = std::make_unique<Engine>(std::move(options));
    ASSERT_TRUE(LoadSceneText(Yard(wallX), "yard"));
    Frames(1);
    // A failed ASSERT returns from LoadYard only, so the calling test carries on and its own
    // checks run as well.
    ASSERT_TRUE(navigation().hasMesh());
  }
  // The file takes the name under which LoadYard loads the scene.
  std::filesystem::path cacheFile() const { return cacheDir_ / "yard.navmesh"; }

  std::filesystem::path cacheDir_;
};

TEST_F(NavMeshCacheTest, SameInputsLoadTheCacheAndChangedOnesBakeAgain) {
  LoadYard(0);
  EXPECT_EQ(navigation().counters().baked, 1);
  EXPECT_TRUE(std::filesystem::exists(cacheFile()));
  // Kept so that the mesh read back can be compared with the one baked, beyond the counters.
  const int polygons = navigation().polygonCount();

  LoadYard(0);
  EXPECT_EQ(navigation().counters().baked, 0);
  EXPECT_EQ(navigation().counters().loadedFromCache, 1);
  EXPECT_TRUE(log_.Contains("loaded the mesh of 'yard' from the cache"));
  EXPECT_EQ(navigation().polygonCount(), polygons);

  // The wall now covers x 0..8 instead of -4..4, while the scene name and so the cache file stay
  // the same; only the changed content can cause the bake.
  LoadYard(4);  // the wall moved
  EXPECT_EQ(navigation().counters().baked, 1);
  EXPECT_EQ(navigation().counters().loadedFromCache, 0);

  LoadYard(4);
  EXPECT_EQ(navigation().counters().loadedFromCache, 1) << "the new bake replaced the file";
}

TEST_F(NavMeshCacheTest, ADamagedCacheFileIsReportedOnceAndBakedAgain) {
  struct Case {
    const char* name;
    void (*damage)(std::string& bytes);
  };
  const Case cases[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"shorter than a header", [](std::string& b) { b.resize(10); }},
      {"not a mesh file", [](std::string& b) { b.assign(b.size(), 'x'); }},
      {"a flipped byte in the mesh", [](std::string& b) { b[b.size() - 7] ^= 0x5a; }},
      // Edited by hand and sealed again with a right checksum: the tile itself is unsound.
      {"no polygons", [](std::string& b) { SealedEdit(b, kPolyCount, 0); }},
      {"all bits of the polygon count set", [](std::string& b) { SealedEdit(b, kPolyCount, -1); }},
      {"all bits of the vertex count set", [](std::string& b) { SealedEdit(b, kVertCount, -1); }},
      {"more vertices than the file holds",
       [](std::string& b) { SealedEdit(b, kVertCount, ReadInt(b, kVertCount) + 1000); }},
      {"a polygon corner past the vertices",
       [](std::string& b) {
         const std::size_t corner = kTileStart + kTileHeaderSize + 12 * ReadInt(b, kVertCount) + 4;
         b[corner] = b[corner + 1] = '\xff';
         Seal(b);
       }},
      {"no mesh at all",
       [](std::string& b) {
         b.resize(kTileStart);
         Seal(b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadYard(0);  // writes a whole file (or finds one)
    std::string bytes;
    {
      std::ifstream in(cacheFile(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.damage(bytes);
    std::ofstream(cacheFile(), std::ios::binary | std::ios::trunc) << bytes;
    log_.Clear();

    LoadYard(0);
    EXPECT_EQ(navigation().counters().baked, 1);
    EXPECT_EQ(log_.Count("is damaged"), 1);

    LoadYard(0);
    EXPECT_EQ(navigation().counters().loadedFromCache, 1) << "the damaged file was replaced";
  }
}

// A FIFO or a link to a device under the cache file's name is not read (the load would block or
// never end): the mesh is baked and written in its place.
TEST_F(NavMeshCacheTest, AFifoOrADeviceInTheCacheIsBakedOver) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "fifo" : "/dev/zero");
    std::filesystem::create_directories(cacheDir_);
    std::filesystem::remove(cacheFile());
    if (fifo) {
      ASSERT_EQ(::mkfifo(cacheFile().c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", cacheFile());
    }
    log_.Clear();
    LoadYard(0);
    EXPECT_EQ(navigation().counters().baked, 1);
    EXPECT_EQ(log_.Count("is damaged (it is not a regular file)"), 1);
    LoadYard(0);
    EXPECT_EQ(navigation().counters().loadedFromCache, 1);
  }
}

TEST_F(NavMeshCacheTest, AnUnwritableCacheFolderOnlyCostsABakeNextTime) {
  // Only the parent is created. A plain file then takes the folder's own path, so the mesh file
  // cannot be written there, yet the mesh must still be usable in this run.
  std::filesystem::create_directories(cacheDir_.parent_path());
  std::ofstream(cacheDir_) << "a file where the folder should be";
  LoadYard(0);
  EXPECT_EQ(navigation().counters().baked, 1);
  EXPECT_TRUE(log_.Contains("the mesh is baked again next time"));
}

}  // namespace
}  // namespace rb
