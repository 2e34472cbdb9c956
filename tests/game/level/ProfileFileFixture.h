// Helpers for the profile tests: profile files built byte by byte from the
// file's layout (independently of the writer), and a test folder whose data
// folder holds "profile.dat".
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataFolders.h"
#include "platform/system/Resources.h"
#include "platform/system/Text.h"
#include "tests/support/TestSupport.h"

namespace profiletest {

using Bytes = std::vector<std::uint8_t>;

inline void PutRaw32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

/// Fields of the tagged data file, appended to out.
inline void PutInt(Bytes& out, std::int32_t v) {
    PutRaw32(out, 0x6E);
    PutRaw32(out, static_cast<std::uint32_t>(v));
}
inline void PutFloat(Bytes& out, float v) {
    PutRaw32(out, 0x66);
    PutRaw32(out, std::bit_cast<std::uint32_t>(v));
}
inline void PutText(Bytes& out, const std::u16string& text) {
    PutRaw32(out, 0x73);
    PutRaw32(out, static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
}
inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

/// A stored shop item.
struct Item {
    std::u16string name;
    float x = 0;
    float y = 0;
    std::int32_t facing = 0;
};

/// A stored profile record; the defaults are those of a new profile.
struct Record {
    std::u16string name;
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t help = 1;
    std::int32_t money = 0;
    std::int32_t completed = 0;
    std::int32_t extra = 0;
    std::int32_t board = 0;
    std::int32_t items[10] = {};
    std::u16string cloth[9];
    std::vector<Item> shop;
};

inline Bytes RecordBytes(const Record& r) {
    Bytes out;
    PutText(out, r.name);
    PutInt(out, r.id);
    PutInt(out, r.level);
    PutInt(out, r.help);
    PutInt(out, r.money);
    PutInt(out, r.completed);
    PutInt(out, r.extra);
    PutInt(out, r.board);
    for (std::int32_t n : r.items) PutInt(out, n);
    for (const std::u16string& c : r.cloth) PutText(out, c);
    PutInt(out, static_cast<std::int32_t>(r.shop.size()));
    for (const Item& item : r.shop) {
        PutText(out, item.name);
        PutFloat(out, item.x);
        PutFloat(out, item.y);
        PutInt(out, item.facing);
    }
    return out;
}

/// A stored high-score row.
struct Row {
    std::u16string name = u"------";
    std::int32_t score = 0;
    std::int32_t level = 0;
};

inline Bytes Header(const char* type = "PLYPF") {
    Bytes out = {'G', 'F', 'X'};
    for (int i = 0; i < 5; ++i) out.push_back(static_cast<std::uint8_t>(type[i]));
    return out;
}

inline Bytes TableBytes(const std::vector<Row>& rows, std::int32_t current) {
    Bytes out;
    for (int i = 0; i < 10; ++i) {
        const Row row = i < static_cast<int>(rows.size()) ? rows[i] : Row{};
        PutText(out, row.name);
        PutInt(out, row.score);
        PutInt(out, row.level);
    }
    PutInt(out, current);
    return out;
}

/// A whole profile file: header, next id, the records, the table (rows not
/// given are "------", 0, 0) and the current index.
inline Bytes FileBytes(std::int32_t nextId, const std::vector<Record>& records, const std::vector<Row>& rows = {},
                       std::int32_t current = 0) {
    Bytes out = Header();
    PutInt(out, nextId);
    PutInt(out, static_cast<std::int32_t>(records.size()));
    for (const Record& r : records) Append(out, RecordBytes(r));
    Append(out, TableBytes(rows, current));
    return out;
}

inline const platform::StringResource kResources[] = {{105, u"BrevanaVendaroJQX"}};

/// A private program folder (the current directory) with its data folder
/// under the test's XDG data home.
class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetStringResources(kResources);
        InitDataFolders();
    }

    std::string DataFile(const std::string& name = "profile.dat") const {
        return platform::ToUtf8(GetDataFolder()) + "/" + name;
    }
    std::string ProgramFile(const std::string& name = "profile.dat") const { return m_dir.file(name); }

    bvtest::TempDir m_dir;
};

}  // namespace profiletest
