// SymbolBoard: reading a board file, placing and capturing, the solved test
// and drawing.
#include "game/shop/SymbolBoard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/CSingleton.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "engine/core/Tokenizer.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/ImgInfo.h"
#include "game/shop/TemplateReader.h"
#include "platform/system/Format.h"
#include "platform/gfx/Types.h"
#include "platform/system/Text.h"

namespace {

/// The eight directions (column step, row step) in the order they are walked.
constexpr std::int32_t kDirections[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

/// A board the game cannot play: the file is refused as a damaged one would be.
[[noreturn]] void Refuse(const char16_t* what, std::u16string_view file) {
    const std::u16string name(file);
    CWStringHolder* parameters = FormatString(new CWStringHolder, u"File: \"%s\"", name.c_str());
    throw new Exception(what, u"SymbolBoard::Load", parameters, __LINE__, BV_WFILE);
}

/// The farthest a board's origin lies from the screen's origin, in pixels.
constexpr float kOriginLimit = 100000.0f;

bool InOriginRange(float value) { return std::isfinite(value) && value >= -kOriginLimit && value <= kOriginLimit; }

/// A file name read from the board must stay inside the content.
std::u16string ContentName(CTokenizer& tokens, std::u16string_view file) {
    std::u16string name = tokens.NextString();
    if (!IsContentPath(name)) Refuse(u"A board's picture or template is not a content path", file);
    return name;
}

}  // namespace

SymbolBoard::SymbolBoard() = default;

SymbolBoard::~SymbolBoard() = default;

void SymbolBoard::Load(std::u16string_view file) {
    CTokenizer tokens;
    const std::u16string path(file);
    TemplateReader::CheckFileSize(path);
    tokens.LoadFile(path.c_str());

    const std::int32_t columns = tokens.NextInt();
    const std::int32_t rows = tokens.NextInt();
    // Checked before the cells are made, so a damaged count never allocates.
    if (columns < 1 || columns > kMaxSide || rows < 1 || rows > kMaxSide)
        Refuse(u"A board's columns or rows lie outside 1 to 64", file);
    const float originX = tokens.NextFloat();
    const float originY = tokens.NextFloat();
    // The origin becomes the control's whole-pixel place and the base of the
    // cells' pixel arithmetic.
    if (!InOriginRange(originX) || !InOriginRange(originY))
        Refuse(u"A board's origin lies outside -100000 to 100000", file);
    const std::int32_t titleId = tokens.NextInt();
    const std::int32_t displayNumber = tokens.NextInt();
    const std::int32_t rewardKind = tokens.NextInt();
    // The kind indexes the profile's nine garment slots.
    if (rewardKind < 0 || rewardKind >= kRewardKindCount) Refuse(u"A board's reward kind lies outside 0 to 8", file);
    const std::u16string rewardTemplate = ContentName(tokens, file);
    if (rewardTemplate.size() >= kPathLength) Refuse(u"A board's reward template path is too long", file);
    const std::u16string rewardPicture = ContentName(tokens, file);
    const std::u16string cellPicture = ContentName(tokens, file);

    CRenderer* renderer = CSingleton::GetRenderer();
    const std::int32_t rewardImage = renderer->LoadImage(rewardPicture, true);
    const std::int32_t cellImage = renderer->LoadImage(cellPicture, true);

    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    std::unique_ptr<std::int32_t[]> cells(new std::int32_t[count]);
    BV_ASSERT(cells != nullptr, "m_lpSymbolPlatform != NULL");
    std::fill(cells.get(), cells.get() + count, -1);
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int32_t targetImage = 0;
    bool hasTarget = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t symbol = tokens.NextInt();
        if (symbol < 0) continue;
        const std::int32_t image = renderer->LoadImage(platform::Format(u"Resource\\item%d.pic", symbol), true);
        cells[i] = image;
        if (symbol == 0) {
            targetImage = image;
            hasTarget = true;
        }
        if (cellWidth == 0 && cellHeight == 0) {
            const ImgInfo* info = renderer->PeekImage(image);
            cellWidth = info->nWidth;
            cellHeight = info->nHeight;
        }
    }
    // Without a target the board could never be solved; without any symbol
    // (which no target implies) the cell size would stay 0.
    if (!hasTarget) Refuse(u"A board has no target cell", file);
    if (cellWidth <= 0 || cellHeight <= 0) Refuse(u"A board's symbol pictures have no size", file);

    m_lpSymbolPlatform = std::move(cells);
    m_nColumns = columns;
    m_nRows = rows;
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
    m_fOriginX = originX;
    m_fOriginY = originY;
    m_nCellImage = cellImage;
    m_nTargetImage = targetImage;
    m_szTitle = GetStringTable()->GetString(titleId);
    m_nDisplayNumber = displayNumber;
    m_nRewardKind = rewardKind;
    platform::CopyTruncated(m_szRewardTemplate, kPathLength, rewardTemplate);
    m_nRewardImage = rewardImage;
}

bool SymbolBoard::OnBoard(std::int32_t column, std::int32_t row) const {
    return column >= 0 && column < m_nColumns && row >= 0 && row < m_nRows;
}

std::int32_t& SymbolBoard::Cell(std::int32_t column, std::int32_t row) {
    return m_lpSymbolPlatform[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) +
                              static_cast<std::size_t>(column)];
}

std::int32_t SymbolBoard::GetCell(std::int32_t column, std::int32_t row) const {
    if (!m_lpSymbolPlatform || !OnBoard(column, row)) return -1;
    return m_lpSymbolPlatform[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) +
                              static_cast<std::size_t>(column)];
}

bool SymbolBoard::Place(std::int32_t symbol, std::int32_t x, std::int32_t y) {
    if (!m_lpSymbolPlatform || m_nCellWidth <= 0 || m_nCellHeight <= 0) return false;
    // Integer divisions truncating toward zero: a point less than a cell to
    // the left of or above the board still counts as column or row 0.
    const std::int32_t column = (x - static_cast<std::int32_t>(m_fOriginX)) / m_nCellWidth;
    const std::int32_t row = (y - static_cast<std::int32_t>(m_fOriginY)) / m_nCellHeight;
    if (!OnBoard(column, row) || Cell(column, row) != -1) return false;
    if (!Captures(symbol, row, column)) return false;
    Cell(column, row) = symbol;
    return true;
}

bool SymbolBoard::Captures(std::int32_t symbol, std::int32_t row, std::int32_t column) {
    if (!m_lpSymbolPlatform) return false;
    bool captured = false;
    std::vector<std::int32_t*> run;
    for (const auto& direction : kDirections) {
        const std::int32_t dc = direction[0];
        const std::int32_t dr = direction[1];
        run.clear();
        // Column and row are stepped apart, so a walk never wraps from the
        // end of one row into the next.
        for (std::int32_t c = column + dc, r = row + dr; OnBoard(c, r); c += dc, r += dr) {
            std::int32_t& cell = Cell(c, r);
            if (cell == -1) break;
            if (cell == symbol) {
                for (std::int32_t* enclosed : run) *enclosed = symbol;
                if (!run.empty()) captured = true;
                break;
            }
            run.push_back(&cell);
        }
    }
    return captured;
}

bool SymbolBoard::IsComplete() const {
    if (!m_lpSymbolPlatform) return false;
    const std::size_t count = static_cast<std::size_t>(m_nColumns) * static_cast<std::size_t>(m_nRows);
    for (std::size_t i = 0; i < count; ++i)
        if (m_lpSymbolPlatform[i] == m_nTargetImage) return false;
    return true;
}

void SymbolBoard::Draw() const {
    if (!m_lpSymbolPlatform) return;
    CRenderer* renderer = CSingleton::GetRenderer();
    for (std::int32_t r = 0; r < m_nRows; ++r) {
        for (std::int32_t c = 0; c < m_nColumns; ++c) {
            const platform::GfxVector2 at{m_fOriginX + static_cast<float>(c * m_nCellWidth),
                                          m_fOriginY + static_cast<float>(r * m_nCellHeight)};
            renderer->DrawImage(m_nCellImage, at, 255, 0);
            const std::int32_t symbol = GetCell(c, r);
            if (symbol != -1) renderer->DrawImage(symbol, at, 255, 0);
        }
    }
}
