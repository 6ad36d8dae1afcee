// An open file, read or written whole; every failure raises CFileException. Only regular files
// are opened: a folder, FIFO or device is refused at once, without waiting on it.
#pragma once

#include <cstdint>

#include "platform/file_exception.h"
#include "platform/file_identity.h"
#include "platform/wide_string.h"

namespace tessaly {

class CFile {
  public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,    // an existing file, read only, no sharing
        modeWrite = 0x0001,   // write only, no sharing
        modeCreate = 0x1000,  // with modeWrite: created, or truncated when it exists
        // With modeWrite: a new file only; fails when the name exists, a link included.
        modeCreateNew = 0x2000,
        // The path itself must not be a symbolic link (on Windows a name surrogate: a symbolic
        // link, junction or mount point; a sync client's placeholder is a file).
        modeNoFollow = 0x4000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    ~CFile();  // closes an open file without raising
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens without raising: false on failure, with the cause in *pError when given.
    bool Open(const WString& strPath, unsigned nOpenFlags, CFileException* pError = nullptr);
    // Opens and raises the opening's own cause on failure.
    void OpenOrThrow(const WString& strPath, unsigned nOpenFlags);

    uint64_t GetLength() const;
    uint64_t Seek(int64_t lOffset, SeekPosition from);
    // Reads up to nCount bytes; fewer only at the end of the file.
    uint32_t Read(void* pBuffer, uint32_t nCount);
    // The same at nOffset, whatever the position; two threads may read one file so at once.
    uint32_t ReadAt(void* pBuffer, uint32_t nCount, uint64_t nOffset);
    // Writes all nCount bytes or raises.
    void Write(const void* pBuffer, uint32_t nCount);
    // Forces what was written out to the disk; raises on failure.
    void Flush();
    // Which file this is, whatever name it was opened by.
    FileIdentity GetIdentity() const;
    // The same with its size and change time.
    FileState GetState() const;
    // What TryHoldAlone came to.
    enum class Hold {
        Held,       // no other process that asks the same gets the file while it is open
        Busy,       // another process holds it
        Unguarded,  // the file system keeps no locks: nothing keeps others out
    };
    // Keeps every other process that asks the same out of the file for as long as it is open
    // (on Windows, the opening's share mode does that already).
    Hold TryHoldAlone();
    // Sets aside room on the disk for nLength bytes where the system offers it, so that a full
    // disk fails here rather than part-way; raises diskFull (or the system's cause) on failure.
    void Reserve(uint64_t nLength);
    // Has the system remove the file when it is closed, by this process or by its end however it
    // comes (killed included), until KeepOnClose or CloseInPlaceOf (Windows; elsewhere nothing:
    // the interruption handler removes what a run registered). For files this run created new.
    void RemoveOnClose() noexcept;
    // Undoes RemoveOnClose: the file stays when closed; raises on failure.
    void KeepOnClose();
    // Closes the file and puts it in strTarget's place with one rename, replacing what is there,
    // written through to the disk; raises CFileException (opRename, naming strTarget, or this
    // file when it is what is missing). On Windows it is renamed by its handle, which keeps it
    // removed on close until the rename is made; on failure it is removed on close again.
    void CloseInPlaceOf(const WString& strTarget);
    // Closes, raising when the system reports a failure (a delayed write error).
    void Close();
    // Closes and ignores every failure; for clean-up paths.
    void Abort() noexcept;

    // The system's own handle (a file descriptor, a HANDLE), for calls that this class lacks.
    intptr_t NativeHandle() const { return m_hFile; }
    const WString& GetFilePath() const { return m_strFileName; }

  private:
    [[noreturn]] void Throw(CFileException::Operation operation, int32_t lOsError) const;

    // A file descriptor on POSIX, a HANDLE on Windows; -1 is invalid on both.
    static constexpr intptr_t kInvalid = -1;
    intptr_t m_hFile = kInvalid;
    WString m_strFileName;
};

// Maps a system error code (errno, or GetLastError() on Windows) to a file error cause.
CFileException::Cause FileErrorCauseFromOsError(int32_t lOsError);

}  // namespace tessaly
