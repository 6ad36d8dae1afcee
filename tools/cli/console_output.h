// The command line's output on Windows: UTF-8 text shown on a console as the console's own UTF-16
// (WriteConsoleW), whatever its code page, which stays as the player had it; bytes to a file or a
// pipe stay UTF-8.
#pragma once

#include <streambuf>
#include <string>

namespace tessaly::cli {

// A stream buffer over one of the process's standard handles (STD_OUTPUT_HANDLE,
// STD_ERROR_HANDLE). Text goes out at each line's end and at every flush; a character cut by the
// buffer waits for its other bytes.
class CConsoleOutput : public std::streambuf {
  public:
    explicit CConsoleOutput(unsigned long nStdHandle);
    ~CConsoleOutput() override;
    CConsoleOutput(const CConsoleOutput&) = delete;
    CConsoleOutput& operator=(const CConsoleOutput&) = delete;

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* p, std::streamsize n) override;
    int sync() override;

  private:
    void WriteOut(const std::string& strText);

    void* m_hOutput;
    bool m_bConsole;
    std::string m_pending;
};

}  // namespace tessaly::cli
