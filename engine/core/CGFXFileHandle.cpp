// Opening, creating and closing tagged binary data files.
#include "engine/core/CGFXFileHandle.h"

#include <exception>

#include "engine/core/DataFolders.h"
#include "engine/core/Exception.h"

// Runs the life of one tagged data file for its writer and its loader. Create and Open first close
// whatever is open, then reset the state and hand the header to the derived class through the
// virtual CheckType. Close commits or abandons according to m_bWriteFailed, and Abandon always
// discards.
CGFXFileHandle::CGFXFileHandle()
    : m_hFile(nullptr),
      m_bOpen(0),
      m_nMode(0),
      m_bWriteFailed(false),
      m_nPosition(0),
      m_nUncaughtAtStart(std::uncaught_exceptions()) {}

CGFXFileHandle::~CGFXFileHandle() {
    if (m_bOpen) Close();
}

bool CGFXFileHandle::Create(const char16_t* path, const char* type, bool inDataFolder) {
    if (m_bOpen) Close();
    m_hFile = OpenDataFile(path, kDataFileWrite | kDataFileReplaceAtomically, inDataFolder);
    if (!m_hFile) BV_THROW(u"Cannot create a specific file", u"CGFXFileHandle");
    m_bOpen = 1;
    m_nMode = 0;
    m_bWriteFailed = false;
    m_nPosition = 0;
    // CheckType needs m_bOpen, m_nMode and the zeroed position in place, because the derived class
    // reads or writes the header through them.
    if (!CheckType(type)) {
        m_bWriteFailed = true;  // a file without its header must never replace the old one
        BV_THROW(u"Current opened file is not the required file type", u"CGFXFileHandle");
    }
    return true;
}

bool CGFXFileHandle::Open(const char16_t* path, const char* type, bool inDataFolder) {
    if (m_bOpen) Close();
    m_hFile = OpenDataFile(path, kDataFileRead, inDataFolder);
    if (!m_hFile) BV_THROW(u"Cannot open a specific file", u"CGFXFileHandle");
    m_bOpen = 1;
    m_nMode = 1;
    m_bWriteFailed = false;
    m_nPosition = 0;
    // After this throw the file is still open; the next Create, Open or Close, or the destructor,
    // releases it.
    if (!CheckType(type)) BV_THROW(u"Current opened file is not the required file type", u"CGFXFileHandle");
    return true;
}

bool CGFXFileHandle::Close() {
    if (!m_bOpen || !m_hFile) {
        m_hFile = nullptr;
        m_bOpen = 0;
        return false;
    }
    bool result;
    if (m_bWriteFailed) {
        platform::AbandonFile(m_hFile);
        result = false;
    } else {
        result = CloseFileHandle(m_hFile);
    }
    m_hFile = nullptr;
    m_bOpen = 0;
    return result;
}

void CGFXFileHandle::Abandon() {
    if (m_bOpen && m_hFile) platform::AbandonFile(m_hFile);
    m_hFile = nullptr;
    m_bOpen = 0;
}

// Compares with the count taken at construction instead of zero, so an object made while another
// exception is already unwinding (start 1, now 1) can still commit; only a rise to 2 counts.
bool CGFXFileHandle::IsUnwinding() const { return std::uncaught_exceptions() > m_nUncaughtAtStart; }
