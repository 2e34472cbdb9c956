// One skin element of a language in console.ini: its type keyword, up to three
// image paths (normal, hover, pressed), its parameter and its top-left corner.
#pragma once

#include <cstddef>

/// A fixed record, copied into its language's list.
struct SkinItem {
    static constexpr std::size_t kTypeLength = 50;   ///< 49 characters and the terminator
    static constexpr std::size_t kPathLength = 512;  ///< 511 characters and the terminator

    char16_t m_szType[kTypeLength] = {};
    char16_t m_szNormal[kPathLength] = {};
    char16_t m_szHover[kPathLength] = {};
    char16_t m_szPressed[kPathLength] = {};
    char16_t m_szParam[kPathLength] = {};
    int m_nX = 0;
    int m_nY = 0;
};

/// What an item's type keyword makes of it (keywords compared ignoring the
/// case of ASCII letters).
enum class SkinItemKind { File, Run, Exit, Lang, Img, Other };

/// The kind named by a type keyword: "File", "Run", "Exit", "Lang", "Img", or Other.
SkinItemKind GetSkinItemKind(const char16_t* type);
