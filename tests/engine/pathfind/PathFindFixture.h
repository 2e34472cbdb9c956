// Shared set-up of the path finder tests: a private folder holding the image
// the engine registers at Init, a renderer registered for the image registry,
// and helpers to draw grids, read waypoints as cells and catch the engine's
// thrown errors.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/pathfind/PathFindEngine.h"
#include "engine/pathfind/PathRequest.h"
#include "platform/system/Text.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TestSupport.h"

namespace pathfindtest {

/// A cell as (column, row).
using Cell = std::pair<int, int>;

/// A 1 by 1 black 24-bit BMP.
inline std::vector<std::uint8_t> BlackBmp() {
    return {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                            // file header
            40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,  // info header
            0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                //
            0, 0, 0, 0};                                                               // one pixel, padded
}

using bvtest::ThrownText;

/// A renderer in the registry (no device: registering images needs only
/// their headers) and the image file the engine asks for, in a fresh folder.
class PathFindTest : public ::testing::Test {
protected:
    PathFindTest() {
        bvtest::MakeDirs(m_Dir.file("Resource/UI"));
        bvtest::WriteBytes(m_Dir.file("Resource/UI/black.pic"), BlackBmp());
        CSingleton::Register(CSingleton::kRendererSlot, &m_Renderer);
    }
    ~PathFindTest() override { CSingleton::Register(CSingleton::kRendererSlot, nullptr); }

    /// A new engine with an initialised grid.
    std::unique_ptr<AStar::PathFindEngine> MakeEngine(float cellSize, int rows, int columns) {
        auto engine = std::make_unique<AStar::PathFindEngine>();
        engine->Init(cellSize, rows, columns);
        return engine;
    }

    /// Gives one cell a value (cell size must be a whole number of pixels; the
    /// grid's last row cannot be marked).
    static void MarkCell(AStar::PathFindEngine& engine, int column, int row, int value) {
        const int s = static_cast<int>(engine.GetCellSize());
        engine.SetArea({column * s, row * s, column * s, row * s + s}, false, value);
    }

    /// Marks a picture of the grid: '#' is value 8, digits 1 to 9 that value,
    /// anything else free. Row r of the picture is grid row r.
    static void Draw(AStar::PathFindEngine& engine, const std::vector<std::string>& picture) {
        for (int row = 0; row < static_cast<int>(picture.size()); ++row)
            for (int column = 0; column < static_cast<int>(picture[row].size()); ++column) {
                const char c = picture[row][column];
                if (c == '#') MarkCell(engine, column, row, 8);
                if (c >= '1' && c <= '9') MarkCell(engine, column, row, c - '0');
            }
    }

    /// The centre of a cell in pixels.
    static platform::GfxVector2 Centre(const AStar::PathFindEngine& engine, Cell cell) {
        const float s = engine.GetCellSize();
        return {cell.first * s + s * 0.5f, cell.second * s + s * 0.5f};
    }

    /// The steps of a request (from the start) as cells.
    static std::vector<Cell> Steps(const AStar::PathFindEngine& engine, const AStar::PathRequest& request) {
        std::vector<Cell> cells;
        const float s = engine.GetCellSize();
        for (int i = 0; i < request.GetStepsCount(); ++i) {
            const platform::GfxVector2 p = request.GetStep(i);
            cells.emplace_back(static_cast<int>(p.x / s), static_cast<int>(p.y / s));
        }
        return cells;
    }

    /// Requests a path between two cell centres and processes it at once.
    std::unique_ptr<AStar::PathRequest> Solve(AStar::PathFindEngine& engine, Cell start, Cell goal, int mask = 0) {
        auto request = engine.RequestPath(Centre(engine, start), Centre(engine, goal), mask, false);
        engine.ProcessRequest();
        return request;
    }

    bvtest::TempDir m_Dir;
    CRenderer m_Renderer;
};

}  // namespace pathfindtest
