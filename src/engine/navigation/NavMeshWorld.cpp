/*
 * Builds a tiled Detour navigation mesh from triangles with Recast, cuts box obstacles out of it,
 * plans paths on it and moves a Detour crowd over it. Triangles become layers in a tile cache, and
 * the cache turns layers into mesh tiles, again for the tiles an obstacle touches. The query and
 * the crowd work on that one mesh, so they are made after it and freed before it. Path results
 * pass through buffers shared in Impl, so a result must be read before the next query overwrites
 * it. Obstacle changes are queued and reach the mesh in UpdateObstacles.
 */
#include "engine/navigation/NavMeshWorld.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/log/DebugLog.hpp"
#include "engine/navigation/NavMeshGeometry.hpp"
#include "engine/object/NavigationSettings.hpp"
#include "engine/util/ScopeExit.hpp"

namespace bw {

namespace {

// Tile layers expected per tile column (floors above one another); sizes the tile cache.
constexpr int kLayersPerTile = 4;
// Bounds the layer numbers RasterizeTile hands out and those FitsGrid accepts, so the two must
// agree for stored layers to load again. It also sets how many steps UpdateObstacles may take.
constexpr int kMaxLayersPerTile = 32;
// Size of the query's node pool and of the flood buffer, so a search for the nearest reachable
// point looks at no more than 2048 polygons.
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxStraightPath = 256;
// DetourCrowd's corridors hold this many polygons; longer paths are left to the crowd's own planner.
constexpr int kCorridorPolys = 256;
// Radius of the flood that finds every polygon reachable from a start: the whole level.
constexpr float kFloodRadius = 1.0e4f;
constexpr float kMaxSimplificationError = 1.3f;
// The box searched around path starts: a little off the mesh (standing by a wall) is still on it.
constexpr float kPathEndSearch[3] = {2.0f, 4.0f, 2.0f};
// Must not be zero: Detour's default filter passes a polygon only if it shares a flag with the
// filter, so a polygon without flags could not be found or crossed.
constexpr unsigned short kWalkFlag = 1;
constexpr unsigned char kGroundArea = 0;

glm::vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

// Tile layers are stored as they are: a level's cache is small, and copying is the cheapest codec.
struct PlainTileCompressor final : dtTileCacheCompressor {
    // A plain copy never grows, so the input size is the exact bound and the buffer Detour
    // allocates from it always fits.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Scratch memory for tile rebuilds: one buffer reused for every rebuild, grown to the largest one
// seen, so carving a door open does not go to the heap once the buffer has grown.
struct TileScratchAllocator final : dtTileCacheAlloc {
    ~TileScratchAllocator() override { ReleaseOverflow(); }
    // The buffer may grow only here, when the memory handed out before is no longer in use:
    // resizing in alloc would move blocks that the running rebuild still points to. Requests of
    // 100 and 50 bytes take 112 and 64, so if they overflowed an empty buffer, the next reset
    // grows it to 176.
    void reset() override {
        ReleaseOverflow();
        if (high > buffer.size()) buffer.resize(high);
        top = 0;
    }
    void* alloc(const size_t size) override {
        // Rounds up to a multiple of 16, so that the next block starts at an aligned offset.
        const std::size_t aligned = (size + 15) & ~std::size_t(15);
        if (top + aligned <= buffer.size()) {
            void* p = buffer.data() + top;
            top += aligned;
            high = std::max(high, top);
            return p;
        }
        // Counted even though the block comes from the heap, so that `high` records the full
        // demand of this rebuild and the next reset makes room for all of it.
        top += aligned;
        high = std::max(high, top);
        void* p = dtAlloc(static_cast<unsigned int>(size), DT_ALLOC_TEMP);
        overflow.push_back(p);
        return p;
    }
    void free(void* /*ptr*/) override {}  // everything goes at the next reset
    void ReleaseOverflow() {
        for (void* p : overflow) dtFree(p);
        overflow.clear();
    }

    std::vector<unsigned char> buffer;
    std::size_t top = 0;
    std::size_t high = 0;
    std::vector<void*> overflow;
};

// Every polygon the tile cache builds is walkable ground.
struct GroundMeshProcess final : dtTileCacheMeshProcess {
    // Detour calls this for a tile before it creates the tile's data, on rebuilds as well as on
    // the first build, so recut tiles get the same area and flag as the others.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = kGroundArea;
            polyFlags[i] = kWalkFlag;
        }
    }
};

// Passes Recast's complaints on to the debug log.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) { enableTimer(false); }

protected:
    // Progress messages are dropped; warnings and errors alike arrive as warnings, since a failed
    // step is also reported by Make. The message is passed with its length and not as a terminated
    // string.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        DebugLog::Warning("navigation mesh build: {}", std::string_view(msg, static_cast<std::size_t>(len)));
    }
};

// These deleters let unique_ptr own Recast's objects, so each early return in RasterizeTile frees
// what was made up to then.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactHeightfieldDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

}  // namespace

// Owns the Detour objects behind NavMeshWorld. Make leaves all four pointers set, or all null when
// it fails, which is why IsBuilt can look at the mesh alone. The tile cache keeps pointers to the
// scratch, compressor and meshProcess members, so the destructor frees it before they go.
struct NavMeshWorld::Impl {
    ~Impl() { Free(); }

    // Frees the users before what they use: the crowd and the query refer to the mesh. Calling it
    // on an empty Impl is harmless, as Detour's free functions accept null. The scratch and query
    // buffers stay, ready for the next build.
    void Free() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeTileCache(cache);
        cache = nullptr;
        dtFreeNavMesh(mesh);
        mesh = nullptr;
        obstaclesDirty = false;
    }

    // With `from` the tiles come from those stored layers and `built` is not filled; without it
    // the geometry is voxelized and, if `built` is given, the layers are copied there.
    bool Make(const NavMeshGeometry& geometry, const Settings& settings, const TileLayers* from,
              TileLayers* built);
    bool RasterizeTile(rcContext& ctx, const NavMeshGeometry& geometry, const rcConfig& cfg, int tx, int ty);
    // Whether stored bytes are a tile cache layer of a grid of tilesX × tilesZ tiles.
    static bool FitsGrid(const std::vector<unsigned char>& layer, int tilesX, int tilesZ) {
        if (layer.size() < sizeof(dtTileCacheLayerHeader)) return false;
        // Copied out rather than cast, so that the checks read a proper header whatever the
        // alignment of the stored bytes. For a grid of 3 × 2 tiles, tx may be 0 to 2 and ty 0 or
        // 1.
        dtTileCacheLayerHeader header;
        std::memcpy(&header, layer.data(), sizeof(header));
        return header.magic == DT_TILECACHE_MAGIC && header.version == DT_TILECACHE_VERSION &&
               header.tx >= 0 && header.tx < tilesX && header.ty >= 0 && header.ty < tilesZ &&
               header.tlayer >= 0 && header.tlayer < kMaxLayersPerTile;
    }
    TileLayers* built = nullptr;  // where RasterizeTile copies its layers, during a Make
    dtPolyRef NearestWide(const float* point, float* nearest) const;
    bool Plan(dtPolyRef startRef, const float* start, const float* goal, float* end, dtPolyRef& endRef,
              int& polyCount, bool& complete);
    // The corners of the path over `path` from `start` to `end`, into `straight`; returns how many.
    int StraightPath(const float* start, const float* end, const dtPolyRef* path, int pathCount);
    // The corners from the agent along its corridor, into `straight`; returns how many.
    int StraightPathOf(int agent);
    // The length of the path over `path` from `start` to `end`, along its corners.
    float PathLength(const float* start, const float* end, const dtPolyRef* path, int pathCount);
    // Returns 0, Detour's null reference, when no polygon is within the box. `nearest` is preset
    // to the point because Detour writes it only when it finds a polygon, and PlaceAgent uses it
    // either way.
    dtPolyRef Nearest(const float* point, const float* halfExtents, float* nearest) const {
        dtPolyRef ref = 0;
        dtVcopy(nearest, point);
        if (query == nullptr) return 0;
        if (dtStatusFailed(query->findNearestPoly(point, halfExtents, &filter, &ref, nearest))) return 0;
        return ref;
    }
    const dtCrowdAgent* Agent(int i) const {
        assert(crowd != nullptr && i >= 0 && i < crowd->getAgentCount());
        return crowd->getAgent(i);
    }
    dtCrowdAgent* EditableAgent(int i) {
        assert(crowd != nullptr && i >= 0 && i < crowd->getAgentCount());
        return crowd->getEditableAgent(i);
    }
    // Asking for zero velocity drops any move target, but alone it would let the agent brake at
    // its acceleration limit. Clearing the velocities as well makes it stand still at once.
    void StopDead(int i) {
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(i, zero);
        dtCrowdAgent* ag = EditableAgent(i);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        ag->desiredSpeed = 0;
    }

    Settings settings;
    TileScratchAllocator scratch;
    PlainTileCompressor compressor;
    GroundMeshProcess meshProcess;
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    // Set when an obstacle request has been queued and cleared once the cache reports that its
    // tiles are up to date, so that frames without changes skip the update.
    bool obstaclesDirty = false;

    // An agent's corridor and position as they were when its remaining distance was asked to wait
    // (DeferRemainingDistance), or the distance once measured. One per crowd slot.
    struct KeptPath {
        // True means that `length` is the answer and the copied path is not read. Make and
        // AddAgent set it, so that a path left over from an earlier mesh or from the slot's
        // previous agent is never measured on the current one.
        bool measured = true;
        float length = 0;
        float start[3] = {0, 0, 0};
        float end[3] = {0, 0, 0};
        std::vector<dtPolyRef> polys;
    };
    std::vector<KeptPath> kept;
    // The length of a path kept by DeferRemainingDistance, measured the first time it is asked for.
    float Measure(KeptPath& k) {
        if (!k.measured) {
            k.length = PathLength(k.start, k.end, k.polys.data(), static_cast<int>(k.polys.size()));
            k.measured = true;
        }
        return k.length;
    }
    // Measures every kept path, before a change to the mesh takes their polygons away.
    void MeasureKeptPaths() {
        for (KeptPath& k : kept) Measure(k);
    }

    // Reused by queries and builds.
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    std::vector<dtPolyRef> flood = std::vector<dtPolyRef>(kQueryNodes);
    // Three floats a corner; straightFlags and straightRefs hold one entry for the same corner.
    // The sizes must match kMaxStraightPath, which is the limit passed to Detour.
    std::vector<float> straight = std::vector<float>(kMaxStraightPath * 3);
    std::vector<unsigned char> straightFlags = std::vector<unsigned char>(kMaxStraightPath);
    std::vector<dtPolyRef> straightRefs = std::vector<dtPolyRef>(kMaxStraightPath);
    // Indices of the triangles near the tile in hand, three for each entry of tileAreas.
    std::vector<int> tileTriangles;
    std::vector<unsigned char> tileAreas;
};

NavMeshWorld::NavMeshWorld() : impl_(std::make_unique<Impl>()) {}
NavMeshWorld::~NavMeshWorld() = default;

void NavMeshWorld::Clear() {
    impl_->Free();
}
bool NavMeshWorld::IsBuilt() const {
    return impl_->mesh != nullptr;
}
const NavMeshWorld::Settings& NavMeshWorld::GetSettings() const {
    return impl_->settings;
}

int NavMeshWorld::TileCount() const {
    if (!impl_->mesh) return 0;
    const dtNavMesh& mesh = *impl_->mesh;
    int count = 0;
    // getTile hands out slots; one without a header holds no tile.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) ++count;
    return count;
}

int NavMeshWorld::PolygonCount() const {
    if (!impl_->mesh) return 0;
    const dtNavMesh& mesh = *impl_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

// After a failure `built` may hold the layers of the tiles done so far, so it is of use only when
// this returns true.
bool NavMeshWorld::Build(const NavMeshGeometry& geometry, const Settings& settings, TileLayers* built) {
    if (built) built->clear();
    return impl_->Make(geometry, settings, nullptr, built);
}

// The geometry gives only its bounds here, which fix the origin and the tile grid; its triangles
// are not voxelized. The layers therefore have to come from the same geometry and settings, or
// they would land in the wrong place.
bool NavMeshWorld::BuildFromLayers(const NavMeshGeometry& geometry, const Settings& settings,
                                   const TileLayers& layers) {
    return impl_->Make(geometry, settings, &layers, nullptr);
}

// Works in order of dependency: tile cache, mesh, query, layers into the cache, mesh tiles out of
// it, and the crowd last. The old world is freed first, so a failure leaves nothing built. Empty
// geometry is no failure: it gives a built world without polygons, where searches find nothing.
bool NavMeshWorld::Impl::Make(const NavMeshGeometry& geometry, const Settings& settings,
                              const TileLayers* from, TileLayers* built) {
    Impl& m = *this;
    m.Free();
    m.settings = settings;
    const Settings& s = m.settings;
    assert(s.cellSize > 0 && s.cellHeight > 0 && s.tileSize > 0);

    // The unit box stands in when there are no triangles, so that the grid has a size and the
    // set-up below still works.
    float bmin[3] = {0, 0, 0}, bmax[3] = {1, 1, 1};
    if (!geometry.Empty()) {
        const glm::vec3 lo = geometry.BoundsMin(), hi = geometry.BoundsMax();
        bmin[0] = lo.x;
        bmin[1] = lo.y - s.cellHeight;
        bmin[2] = lo.z;
        // Head room above the highest surface so that its clearance is measured.
        bmax[0] = hi.x;
        bmax[1] = hi.y + s.agentHeight;
        bmax[2] = hi.z;
    }
    // Bounded before Recast sees it: a huge floor overflows its cell counts and takes minutes.
    const double cellsX = std::ceil((double{bmax[0]} - bmin[0]) / s.cellSize);
    const double cellsZ = std::ceil((double{bmax[2]} - bmin[2]) / s.cellSize);
    // Written as !(a <= b) instead of a > b so that a NaN, which makes the comparison false, is
    // refused too. The cell counts are doubles for the same reason: they can be tested before
    // anything is squeezed into an int.
    if (!std::isfinite(bmin[1]) || !std::isfinite(bmax[1]) || !(cellsX <= kMaxCellsPerSide) ||
        !(cellsZ <= kMaxCellsPerSide) || !(s.agentRadius <= NavigationSettings::kMaxAgentRadius) ||
        !(s.agentHeight <= NavigationSettings::kMaxAgentHeight)) {
        DebugLog::Error(
            "navigation mesh not built: the navigated area is {:.1f} x {:.1f} m for agents of radius {} and "
            "height {}; at most {:.1f} m a side ({} cells of {} m), radius {}, height {}",
            double{bmax[0]} - bmin[0], double{bmax[2]} - bmin[2], s.agentRadius, s.agentHeight,
            kMaxCellsPerSide * s.cellSize, kMaxCellsPerSide, s.cellSize, NavigationSettings::kMaxAgentRadius,
            NavigationSettings::kMaxAgentHeight);
        return false;
    }
    int gridWidth = 0, gridHeight = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gridWidth, &gridHeight);
    // Rounds up, so a partly covered last tile still counts: a width of 100 cells with tiles of 48
    // gives (100 + 47) / 48 = 3. Geometry without width, such as a single wall, still gets one
    // tile.
    const int tilesX = std::max(1, (gridWidth + s.tileSize - 1) / s.tileSize);
    const int tilesZ = std::max(1, (gridHeight + s.tileSize - 1) / s.tileSize);

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Each rounding errs against the agent, so that the mesh never promises room that is not
    // there. With cells 0.3 high, a height of 2 becomes 7 cells and a climb of 0.4 becomes 1; with
    // cells 0.25 wide, a radius of 0.6 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // A tile is voxelized with a margin of its neighbours' floor; without it, erosion would take
    // the tile's edge for a wall and cut gaps between tiles. A radius of 3 cells gives a border of
    // 6, and a 48-cell tile is then voxelized 60 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);

    dtTileCacheParams cacheParams;
    std::memset(&cacheParams, 0, sizeof(cacheParams));
    rcVcopy(cacheParams.orig, bmin);
    cacheParams.cs = s.cellSize;
    cacheParams.ch = s.cellHeight;
    cacheParams.width = s.tileSize;
    cacheParams.height = s.tileSize;
    // The tile cache takes these three in world units, unlike the Recast settings above, which
    // count cells.
    cacheParams.walkableHeight = s.agentHeight;
    cacheParams.walkableRadius = s.agentRadius;
    cacheParams.walkableClimb = s.agentClimb;
    cacheParams.maxSimplificationError = kMaxSimplificationError;
    // One pool for the whole grid: 3 × 2 tiles get 24 places, and a column with more than four
    // floors may use places that others leave free. Once the pool is full, addTile fails.
    cacheParams.maxTiles = tilesX * tilesZ * kLayersPerTile;
    cacheParams.maxObstacles = s.maxObstacles;

    auto fail = [&](const char* what) {
        // Stored layers that do not fit are the caller's to replace by a build: no error for them.
        if (from == nullptr) DebugLog::Error("navigation mesh build failed: {}", what);
        m.Free();
        return false;
    };

    m.cache = dtAllocTileCache();
    if (!m.cache || dtStatusFailed(m.cache->init(&cacheParams, &m.scratch, &m.compressor, &m.meshProcess)))
        return fail("could not set up the tile cache");

    // Poly refs are 32 bits: tile bits + polygon bits leave at least 10 bits of salt.
    const int tileBits = std::min(
        static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tilesX * tilesZ * kLayersPerTile)))), 14);
    dtNavMeshParams meshParams;
    std::memset(&meshParams, 0, sizeof(meshParams));
    rcVcopy(meshParams.orig, bmin);
    meshParams.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
    meshParams.tileHeight = static_cast<float>(s.tileSize) * s.cellSize;
    // For 24 expected layers, rounded up to 32, tileBits is 5: room for 32 tiles of up to 2^17
    // polygons each. At the cap of 14 bits it is 16384 tiles of up to 256 polygons.
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);
    m.mesh = dtAllocNavMesh();
    if (!m.mesh || dtStatusFailed(m.mesh->init(&meshParams))) return fail("could not set up the mesh");
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, kQueryNodes)))
        return fail("could not set up queries");

    if (!geometry.Empty() && from != nullptr) {
        for (const std::vector<unsigned char>& layer : *from) {
            if (!FitsGrid(layer, tilesX, tilesZ)) return fail("a stored layer is not of this mesh");
            // The cache frees this block itself with dtFree once addTile has accepted it, so the
            // bytes are copied into memory from dtAlloc. Until then the block is ours, which is
            // why the failure branch below frees it.
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.size()), DT_ALLOC_PERM));
            if (data == nullptr) return fail("out of memory");
            std::memcpy(data, layer.data(), layer.size());
            if (dtStatusFailed(m.cache->addTile(data, static_cast<int>(layer.size()),
                                                DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                dtFree(data);
                return fail("a stored layer does not fit the tile cache");
            }
        }
    } else if (!geometry.Empty()) {
        RecastLog ctx;
        // Held only while the tiles are voxelized, because the list belongs to the caller and Impl
        // outlives this call.
        m.built = built;
        ScopeExit reset([&m] { m.built = nullptr; });
        for (int tz = 0; tz < tilesZ; ++tz)
            for (int tx = 0; tx < tilesX; ++tx)
                if (!m.RasterizeTile(ctx, geometry, cfg, tx, tz)) return fail("could not voxelize a tile");
    }
    // Stored and fresh layers meet here and go through the same step into mesh tiles, so from this
    // point on it makes no difference where they came from.
    if (!geometry.Empty()) {
        for (int tz = 0; tz < tilesZ; ++tz)
            for (int tx = 0; tx < tilesX; ++tx)
                if (dtStatusFailed(m.cache->buildNavMeshTilesAt(tx, tz, m.mesh)))
                    return fail("could not build a tile");
    }

    m.crowd = dtAllocCrowd();
    if (!m.crowd || !m.crowd->init(s.maxAgents, s.maxAgentRadius, m.mesh))
        return fail("could not set up the crowd");
    // Room for a whole corridor in every slot (a crowd corridor holds at most kCorridorPolys), made
    // at the first build and kept from build to build, so that no frame allocates for it.
    if (m.kept.size() < static_cast<std::size_t>(s.maxAgents))
        m.kept.resize(static_cast<std::size_t>(s.maxAgents));
    for (KeptPath& k : m.kept) {
        k.polys.reserve(kCorridorPolys);
        k.measured = true;
    }
    // Avoidance samples velocities in rings around the desired one and refines `adaptiveDepth` times
    // around the best so far; the sampling is most of the crowd's cost. Detour's five refinements
    // cost a third more than three, and three play every campaign level's solution the same.
    dtObstacleAvoidanceParams avoidance = *m.crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDepth = 3;
    // Slot 0 is the one CrowdParams selects for the agents. init fills the slots with presets, so
    // the change has to come after it.
    m.crowd->setObstacleAvoidanceParams(0, &avoidance);
    return true;
}

// Voxelizes the triangles around one tile and hands each floor layer to the tile cache. False
// means that a Recast or Detour step failed and ends the whole build. A tile with no triangles
// near it is a success without layers, and a layer the cache refuses is left out with a warning.
bool NavMeshWorld::Impl::RasterizeTile(rcContext& ctx, const NavMeshGeometry& geometry, const rcConfig& cfg,
                                       int tx, int ty) {
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    rcConfig tcfg = cfg;
    // The tile's own square widened by the border on all sides. With 48 cells of 0.25 and a border
    // of 6 cells, a tile is 12 wide and the border 1.5, so tile 1 spans 10.5 to 25.5 from the
    // origin.
    tcfg.bmin[0] = cfg.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    tcfg.bmin[2] = cfg.bmin[2] + static_cast<float>(ty) * tileWorld - border;
    tcfg.bmax[0] = cfg.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    tcfg.bmax[2] = cfg.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;

    const float* verts = geometry.Vertices().data();
    const std::vector<int>& tris = geometry.Triangles();
    tileTriangles.clear();
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const float* a = &verts[3 * tris[t]];
        const float* b = &verts[3 * tris[t + 1]];
        const float* c = &verts[3 * tris[t + 2]];
        // Compares bounding boxes only, border included, so a slanted triangle that just misses
        // the tile may be kept. That costs a little time and changes nothing, as rasterizing clips
        // it away.
        if (std::max({a[0], b[0], c[0]}) < tcfg.bmin[0] || std::min({a[0], b[0], c[0]}) > tcfg.bmax[0])
            continue;
        if (std::max({a[2], b[2], c[2]}) < tcfg.bmin[2] || std::min({a[2], b[2], c[2]}) > tcfg.bmax[2])
            continue;
        tileTriangles.insert(tileTriangles.end(), {tris[t], tris[t + 1], tris[t + 2]});
    }
    if (tileTriangles.empty()) return true;
    const int triangleCount = static_cast<int>(tileTriangles.size() / 3);
    // Starts as not walkable, because the marking step below writes only the triangles that are
    // flat enough.
    tileAreas.assign(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch))
        return false;
    // The slope is read from the triangle's normal, so this relies on the outward winding that
    // NavMeshGeometry sets up: a face wound downwards would never count as floor.
    rcMarkWalkableTriangles(&ctx, tcfg.walkableSlopeAngle, verts, geometry.VertexCount(),
                            tileTriangles.data(), triangleCount, tileAreas.data());
    if (!rcRasterizeTriangles(&ctx, verts, geometry.VertexCount(), tileTriangles.data(), tileAreas.data(),
                              triangleCount, *solid, tcfg.walkableClimb))
        return false;
    // The order is needed. This filter makes low steps within the climb walkable and would undo
    // the ledge filter if it ran after it; the next two then remove ledges and spans without head
    // room.
    rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *compact))
        return false;
    // The compact field holds all that the later steps need, so the larger one is freed before
    // they allocate.
    solid.reset();
    // Takes the agent's radius off the walkable edges here, so that path planning can treat an
    // agent as a point.
    if (!rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *compact)) return false;

    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(rcAllocHeightfieldLayerSet());
    // Splits floors that lie above one another into flat layers and drops the border again, so
    // each layer covers just the tile.
    if (!layers || !rcBuildHeightfieldLayers(&ctx, *compact, tcfg.borderSize, tcfg.walkableHeight, *layers))
        return false;

    for (int i = 0; i < std::min(layers->nlayers, kMaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header;
        // Zeroed whole, so that no byte is left undefined, padding included: the header goes into
        // the stored layer as raw memory.
        std::memset(&header, 0, sizeof(header));
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // Detour keeps these cell counts in single bytes, so tileSize has to stay at 255 or below.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &data, &dataSize)))
            return false;
        // Copied before the cache takes it over (and may free it).
        if (built != nullptr) built->emplace_back(data, data + dataSize);
        if (dtStatusFailed(cache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            // Keeps the copied list equal to what the cache accepted; otherwise a later build from
            // these layers would fail on the one that did not fit. The data was not taken over
            // either, so it is freed here.
            if (built != nullptr) built->pop_back();
            dtFree(data);
            DebugLog::Warning(
                "navigation mesh build: too many floor layers at tile ({}, {}); some are left out", tx, ty);
        }
    }
    return true;
}

std::optional<glm::vec3> NavMeshWorld::NearestPoint(const glm::vec3& point,
                                                    const glm::vec3& halfExtents) const {
    float nearest[3];
    // glm::vec3 keeps x, y and z side by side, so the address of x serves as Detour's float[3],
    // here and in the calls below.
    if (impl_->Nearest(&point.x, &halfExtents.x, nearest) == 0) return std::nullopt;
    return ToVec(nearest);
}

dtPolyRef NavMeshWorld::Impl::NearestWide(const float* point, float* nearest) const {
    // A goal may lie well off the mesh (inside a block, beyond the floor's edge): search ever wider.
    static constexpr float kBoxes[][3] = {{2, 4, 2}, {10, 10, 10}, {50, 50, 50}};
    // The smallest box that finds something wins, so a nearby floor is preferred at little cost. A
    // goal 8 m beyond the floor's edge misses the first box and is found with the second; one more
    // than 50 m out gives 0.
    for (const float* halfExtents : kBoxes)
        if (const dtPolyRef ref = Nearest(point, halfExtents, nearest)) return ref;
    return 0;
}

// Finds the polygons from the start to the goal, or to the reachable point closest to it, and
// leaves them in `polys` with their count. `complete` tells the two outcomes apart. False means
// that the start or the goal has no polygon near it, or that no path came out; `end` is then not
// to be used.
bool NavMeshWorld::Impl::Plan(dtPolyRef startRef, const float* start, const float* goal, float* end,
                              dtPolyRef& endRef, int& polyCount, bool& complete) {
    polyCount = 0;
    complete = false;
    float goalOnMesh[3];
    const dtPolyRef goalRef = NearestWide(goal, goalOnMesh);
    if (startRef == 0 || goalRef == 0) return false;
    query->findPath(startRef, goalRef, start, goalOnMesh, &filter, polys.data(), &polyCount, kMaxPathPolys);
    // The last polygon decides, not the returned status, because Detour also reports success for a
    // path that stops short.
    if (polyCount > 0 && polys[static_cast<std::size_t>(polyCount - 1)] == goalRef) {
        dtVcopy(end, goalOnMesh);
        endRef = goalRef;
        complete = true;
        return true;
    }
    // Out of reach. Detour's partial path ends where its search gave up, which can be anywhere near
    // the goal; flood everything reachable instead and make for the point nearest the goal.
    int reachable = 0;
    query->findPolysAroundCircle(startRef, start, kFloodRadius, &filter, flood.data(), nullptr, nullptr,
                                 &reachable, static_cast<int>(flood.size()));
    float best = FLT_MAX;
    endRef = 0;
    for (int i = 0; i < reachable; ++i) {
        float closest[3];
        if (dtStatusFailed(
                query->closestPointOnPoly(flood[static_cast<std::size_t>(i)], goal, closest, nullptr)))
            continue;
        // Squared distances order the same way as real ones. The strict comparison keeps the first
        // of equally near points, and so the same choice for the same flood.
        if (const float d = dtVdistSqr(closest, goal); d < best) {
            best = d;
            endRef = flood[static_cast<std::size_t>(i)];
            dtVcopy(end, closest);
        }
    }
    if (endRef == 0) return false;
    // Walks back through the search nodes that findPolysAroundCircle left in the query, so no
    // other search may run on it in between; closestPointOnPoly leaves them alone.
    query->getPathFromDijkstraSearch(endRef, polys.data(), &polyCount, kMaxPathPolys);
    return polyCount > 0;
}

bool NavMeshWorld::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                            bool* complete) {
    Impl& m = *impl_;
    corners.clear();
    if (complete) *complete = false;
    float start[3], end[3];
    dtPolyRef endRef = 0;
    int polyCount = 0;
    bool reached = false;
    // Nearest fills `start` before Plan runs. If it finds no polygon it returns 0, which Plan
    // turns into false, so the start needs no check of its own.
    if (!m.Plan(m.Nearest(&from.x, kPathEndSearch, start), start, &to.x, end, endRef, polyCount, reached))
        return false;
    int count = 0;
    m.query->findStraightPath(start, end, m.polys.data(), polyCount, m.straight.data(),
                              m.straightFlags.data(), m.straightRefs.data(), &count, kMaxStraightPath, 0);
    for (int i = 0; i < count; ++i) corners.push_back(ToVec(&m.straight[static_cast<std::size_t>(3 * i)]));
    // A path that was found always has at least one corner, so callers may read the first one
    // after a true result.
    if (corners.empty()) corners.push_back(ToVec(start));
    if (complete) *complete = reached;
    return true;
}

// Queues the box; the mesh changes at the next UpdateObstacles. The half extents are measured
// before the turn by yaw. A full request queue is emptied and the request made once more, so a
// second failure means that the obstacle pool itself has no room.
NavMeshWorld::ObstacleId NavMeshWorld::AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents,
                                                      float yawRadians) {
    Impl& m = *impl_;
    if (!m.cache) return kNoObstacle;
    dtObstacleRef ref = 0;
    dtStatus status = m.cache->addBoxObstacle(&center.x, &halfExtents.x, yawRadians, &ref);
    if (dtStatusFailed(status) && dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        // The request queue is full: work it off and try again.
        UpdateObstacles();
        status = m.cache->addBoxObstacle(&center.x, &halfExtents.x, yawRadians, &ref);
    }
    if (dtStatusFailed(status)) {
        DebugLog::Warning(
            "navigation: no room for another carving obstacle (at most {}); this one does not carve",
            m.settings.maxObstacles);
        return kNoObstacle;
    }
    m.obstaclesDirty = true;
    return ref;
}

// Removal is queued as well, and the floor comes back with the next UpdateObstacles. Without a
// world or with kNoObstacle it does nothing, so callers need not check first.
void NavMeshWorld::RemoveObstacle(ObstacleId id) {
    Impl& m = *impl_;
    if (!m.cache || id == kNoObstacle) return;
    dtStatus status = m.cache->removeObstacle(id);
    if (dtStatusFailed(status) && dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        UpdateObstacles();
        status = m.cache->removeObstacle(id);
    }
    if (dtStatusSucceed(status)) m.obstaclesDirty = true;
}

// Works off the queued obstacle requests and rebuilds the tiles they touch. True tells the caller
// that tiles may have been replaced, and with them the polygon references agents hold. Kept paths
// are measured beforehand, while their polygons still exist.
bool NavMeshWorld::UpdateObstacles() {
    Impl& m = *impl_;
    if (!m.cache || !m.obstaclesDirty) return false;
    m.MeasureKeptPaths();
    // One tile per update call; an obstacle touches a handful, so finish them all this frame.
    bool upToDate = false;
    // At most 128 steps in a call. If work is left after them, obstaclesDirty stays set and the
    // next call goes on with it.
    for (int i = 0; i < 4 * kMaxLayersPerTile && !upToDate; ++i)
        if (dtStatusFailed(m.cache->update(0, m.mesh, &upToDate))) break;
    m.obstaclesDirty = !upToDate;
    return true;
}

namespace {
dtCrowdAgentParams CrowdParams(const NavMeshWorld::AgentParams& p, float maxRadius) {
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    // The upper limit is the radius the crowd was initialised with, and it has to be at least 0.01
    // for the clamp to be valid. The ranges below follow from the clamped value: a radius of 0.5
    // looks 6 around for neighbours and walls and 15 ahead for shortcuts.
    params.radius = std::clamp(p.radius, 0.01f, maxRadius);
    params.height = std::max(p.height, 0.01f);
    params.maxAcceleration = std::max(p.acceleration, 0.0f);
    params.maxSpeed = std::max(p.speed, 0.0f);
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    // No topology optimisation: paths are planned in full, and its local re-searches can lengthen them.
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION;
    if (p.avoidance) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 2.0f;
    return params;
}
}  // namespace

// Returns the crowd slot, or -1 without a crowd or when all slots are taken. An agent with no
// floor near it still gets a slot: it stands at its position in the invalid state until PlaceAgent
// finds it a polygon.
int NavMeshWorld::AddAgent(const glm::vec3& position, const AgentParams& params) {
    Impl& m = *impl_;
    if (!m.crowd) return -1;
    const dtCrowdAgentParams p = CrowdParams(params, m.settings.maxAgentRadius);
    const int agent = m.crowd->addAgent(&position.x, &p);
    if (agent < 0) return -1;
    m.kept[static_cast<std::size_t>(agent)].measured = true;
    // Place it ourselves: the crowd leaves the position undefined when no polygon is near.
    PlaceAgent(agent, position);
    return agent;
}

void NavMeshWorld::RemoveAgent(int agent) {
    if (impl_->crowd && agent >= 0) impl_->crowd->removeAgent(agent);
}

// Needs a built world and a slot from AddAgent, as do the agent methods below; RemoveAgent is the
// one that puts up with neither.
void NavMeshWorld::SetAgentParams(int agent, const AgentParams& params) {
    Impl& m = *impl_;
    const dtCrowdAgentParams p = CrowdParams(params, m.settings.maxAgentRadius);
    m.crowd->updateAgentParameters(agent, &p);
}

// Puts the agent down as if newly added. The corridor shrinks to the one polygon under it, and
// remembered walls, corners and neighbours are dropped, since they belong to the old place. Any
// target is lost, so a path has to be set again. Returns false when no polygon is near.
bool NavMeshWorld::PlaceAgent(int agent, const glm::vec3& position) {
    Impl& m = *impl_;
    dtCrowdAgent* ag = m.EditableAgent(agent);
    float nearest[3];
    const dtPolyRef ref = m.Nearest(&position.x, m.crowd->getQueryHalfExtents(), nearest);
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    dtVcopy(ag->npos, nearest);
    ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    ag->ncorners = 0;
    ag->nneis = 0;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    m.StopDead(agent);
    return ref != 0;
}

// Slides the agent over the mesh from where it stands and keeps its path, unlike PlaceAgent. Meant
// for small corrections: walls stop the move, so the position is read back from the corridor and
// may differ from the one asked for.
void NavMeshWorld::NudgeAgent(int agent, const glm::vec3& position) {
    Impl& m = *impl_;
    dtCrowdAgent* ag = m.EditableAgent(agent);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    ag->corridor.movePosition(&position.x, m.query, &m.filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
}

// Plans to the target at once and gives the path to the crowd, with its end and completeness
// reported straight away. A target out of reach still succeeds, with the closest reachable end and
// `complete` false. An agent that is off the mesh or has no path returns false, and its previous
// target stays.
bool NavMeshWorld::SetAgentTarget(int agent, const glm::vec3& target, glm::vec3* pathEnd, bool* complete) {
    Impl& m = *impl_;
    dtCrowdAgent* ag = m.EditableAgent(agent);
    if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    float end[3];
    dtPolyRef endRef = 0;
    int polyCount = 0;
    bool reached = false;
    dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (!m.query->isValidPolyRef(startRef, &m.filter)) {
        // Its tile was rebuilt (an obstacle came or went) and the crowd has not caught up yet.
        float nearest[3];
        startRef = m.Nearest(ag->npos, m.crowd->getQueryHalfExtents(), nearest);
        if (startRef == 0) return false;
        ag->corridor.reset(startRef, nearest);
        ag->boundary.reset();
        dtVcopy(ag->npos, nearest);
    }
    if (!m.Plan(startRef, ag->npos, &target.x, end, endRef, polyCount, reached)) return false;
    // Plans of 256 polygons or more do not fit a corridor. The crowd then plans its own way to the
    // same end over the coming frames, so the path state is pending for a while instead of valid.
    if (polyCount >= kCorridorPolys) {
        m.crowd->requestMoveTarget(agent, endRef, end);
    } else {
        // Hand the crowd the finished plan rather than a request it would plan over several frames with
        // its own, coarser search: the path, its end and its length are known from this call on. The
        // target is the reachable end, so the crowd never replans toward an unreachable goal itself.
        ag->corridor.setCorridor(end, m.polys.data(), polyCount);
        ag->boundary.reset();
        ag->partial = false;
        ag->targetRef = endRef;
        dtVcopy(ag->targetPos, end);
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0;
        // Stands for a request that has already been answered, so the crowd follows the corridor
        // from its next step and AgentPathState reports Valid straight after this call.
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    }
    if (pathEnd) *pathEnd = ToVec(end);
    if (complete) *complete = reached;
    return true;
}

// Drops any move target: the agent is then driven by the velocity alone, and its path state
// becomes None.
void NavMeshWorld::SetAgentVelocity(int agent, const glm::vec3& velocity) {
    impl_->crowd->requestMoveVelocity(agent, &velocity.x);
}

void NavMeshWorld::HaltAgent(int agent) {
    impl_->StopDead(agent);
}

bool NavMeshWorld::AgentOnMesh(int agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

glm::vec3 NavMeshWorld::AgentPosition(int agent) const {
    return ToVec(impl_->Agent(agent)->npos);
}
glm::vec3 NavMeshWorld::AgentVelocity(int agent) const {
    return ToVec(impl_->Agent(agent)->vel);
}

NavMeshWorld::PathState NavMeshWorld::AgentPathState(int agent) const {
    switch (impl_->Agent(agent)->targetState) {
        case DT_CROWDAGENT_TARGET_VALID:
            return PathState::Valid;
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            return PathState::Pending;
        case DT_CROWDAGENT_TARGET_FAILED:
            return PathState::Failed;
        // Covers agents without a target and those driven by velocity, which includes one that was
        // just halted.
        default:
            return PathState::None;
    }
}

glm::vec3 NavMeshWorld::AgentPathEnd(int agent) const {
    return ToVec(impl_->Agent(agent)->corridor.getTarget());
}

// An empty path gives 0 corners without asking Detour. Otherwise the first corner is the start,
// and at most kMaxStraightPath corners are written, so a very winding path is cut short.
int NavMeshWorld::Impl::StraightPath(const float* start, const float* end, const dtPolyRef* path,
                                     int pathCount) {
    int count = 0;
    if (pathCount > 0)
        query->findStraightPath(start, end, path, pathCount, straight.data(), straightFlags.data(),
                                straightRefs.data(), &count, kMaxStraightPath, 0);
    return count;
}

int NavMeshWorld::Impl::StraightPathOf(int agent) {
    const dtCrowdAgent* ag = Agent(agent);
    const dtPathCorridor& corridor = ag->corridor;
    return StraightPath(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount());
}

// Adds up the legs between corners. From (0, 0, 0) around a corner at (3, 0, 0) to (3, 0, 4) the
// legs are 0, 3 and 4, and the last step to the end adds 0, which makes 7. Without any corners the
// result is the straight distance, here 5.
float NavMeshWorld::Impl::PathLength(const float* start, const float* end, const dtPolyRef* path,
                                     int pathCount) {
    const int count = StraightPath(start, end, path, pathCount);
    glm::vec3 previous = ToVec(start);
    float length = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 corner = ToVec(&straight[static_cast<std::size_t>(3 * i)]);
        length += glm::distance(previous, corner);
        previous = corner;
    }
    // A path longer than the corner buffer: count the rest as a straight line.
    length += glm::distance(previous, ToVec(end));
    return length;
}

// Measures now, along the present corridor. It overwrites `straight`, so corners read from there
// have to be copied out first.
float NavMeshWorld::AgentRemainingDistance(int agent) {
    Impl& m = *impl_;
    const dtCrowdAgent* ag = m.Agent(agent);
    const dtPathCorridor& corridor = ag->corridor;
    return m.PathLength(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount());
}

// Copies the corridor, position and target and leaves the measuring for later, so an agent whose
// distance nobody asks for costs just the copy. The space was reserved by Make, so nothing is
// allocated here.
void NavMeshWorld::DeferRemainingDistance(int agent) {
    Impl& m = *impl_;
    const dtCrowdAgent* ag = m.Agent(agent);
    const dtPathCorridor& corridor = ag->corridor;
    Impl::KeptPath& k = m.kept[static_cast<std::size_t>(agent)];
    k.polys.assign(corridor.getPath(), corridor.getPath() + corridor.getPathCount());
    dtVcopy(k.start, ag->npos);
    dtVcopy(k.end, corridor.getTarget());
    k.measured = false;
}

// The first call after a deferral measures the copied path. Later calls return that same number,
// even if the agent has moved on, until the path is deferred again.
float NavMeshWorld::DeferredRemainingDistance(int agent) {
    Impl& m = *impl_;
    return m.Measure(m.kept[static_cast<std::size_t>(agent)]);
}

// Worked out afresh from the whole corridor, because the crowd's agent itself keeps just the next
// few corners. An agent with an empty corridor gives an empty list.
void NavMeshWorld::AgentCorners(int agent, std::vector<glm::vec3>& corners) {
    Impl& m = *impl_;
    corners.clear();
    const int count = m.StraightPathOf(agent);
    for (int i = 0; i < count; ++i) corners.push_back(ToVec(&m.straight[static_cast<std::size_t>(3 * i)]));
}

// Adds to the list without clearing it. Off-mesh connections are skipped, as they are links with
// two ends and no surface.
void NavMeshWorld::AppendTriangles(std::vector<glm::vec3>& triangles) const {
    if (!impl_->mesh) return;
    const dtNavMesh& mesh = *impl_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const auto vertex = [&](int i) { return ToVec(&tile->verts[3 * poly.verts[i]]); };
            // Detour's polygons are convex, so a fan from vertex 0 covers them: five vertices give
            // the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4).
            for (int i = 2; i < poly.vertCount; ++i)
                triangles.insert(triangles.end(), {vertex(0), vertex(i - 1), vertex(i)});
        }
    }
}

// The crowd finds these corners during its step, so the answer is as of the last StepCrowd. The
// flag is needed as well, since a single corner can also be a turn on a longer way. After
// PlaceAgent there are no corners and the answer is false.
bool NavMeshWorld::AgentOnFinalLeg(int agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
}

// A frame without elapsed time leaves the agents as they are.
void NavMeshWorld::StepCrowd(float dt) {
    if (impl_->crowd && dt > 0) impl_->crowd->update(dt, nullptr);
}

}  // namespace bw
