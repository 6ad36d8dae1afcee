#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/desktop_notice.h"

namespace tessaly {

namespace {

// How long the caller waits for the notifier to be done with the notice.
constexpr int kNoticeWaitMillis = 1000;

// The program's path in one of PATH's folders: a file that may be run (a folder or a FIFO of
// its name is not); none when it is in none.
std::optional<std::string> FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    const std::string folders = path;
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// notify-send's text is markup where the desktop's notification service reads markup.
std::string EscapeMarkup(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Each notifier on PATH with its arguments for the notice, in the order they are tried.
std::vector<std::vector<std::string>> NotifierCommands(const std::string& title,
                                                       const std::string& text) {
    const std::string seconds = std::to_string(kNoticeSeconds);
    std::vector<std::vector<std::string>> commands;
    if (const std::optional<std::string> program = FindInPath("notify-send"))
        commands.push_back(
            {*program, "-a", "Tessaly", "-t", seconds + "000", title, EscapeMarkup(text)});
    if (const std::optional<std::string> program = FindInPath("zenity"))
        commands.push_back({*program, "--info", "--no-markup", "--title=" + title, "--text=" + text,
                            "--width=480", "--timeout=" + seconds});
    if (const std::optional<std::string> program = FindInPath("kdialog"))
        commands.push_back({*program, "--title", title, "--passivepopup", text, seconds});
    return commands;
}

// The command's words as execv takes them, ending in null; they point into command.
std::vector<char*> ArgvOf(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts the notifier apart from this process and tells whether it showed the notice: false
// when it could not be run or ended with a failure within the wait; true once it ran that long
// (a dialog stays open for the player).
bool RunNotifier(const std::vector<std::string>& command) {
    std::vector<char*> argv = ArgvOf(command);
    // A waiter, nobody's child once its parent has ended, waits for the notifier and writes how
    // it ended: one byte, 0 for success.
    int done[2];
    if (::pipe2(done, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::fork() == 0) {
            ::setsid();
            const pid_t notifier = ::fork();
            if (notifier == 0) {
                const int null = ::open("/dev/null", O_RDWR);
                for (int fd = 0; fd < 3; ++fd)
                    ::dup2(null, fd);
                // The texts are in the player's language already; the notifier needs only a
                // locale that exists (one not generated makes zenity refuse to run).
                ::setenv("LC_ALL", "C.UTF-8", 1);
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            int status = 0;
            const bool bShown = notifier > 0 && ::waitpid(notifier, &status, 0) == notifier &&
                                WIFEXITED(status) && WEXITSTATUS(status) == 0;
            const char answer = bShown ? 0 : 1;
            (void)!::write(done[1], &answer, 1);
            ::_exit(0);
        }
        ::_exit(0);
    }
    ::close(done[1]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    pollfd wait{done[0], POLLIN, 0};
    bool bShown = child > 0;
    if (bShown && ::poll(&wait, 1, kNoticeWaitMillis) == 1) {
        char answer = 1;
        bShown = ::read(done[0], &answer, 1) == 1 && answer == 0;
    }
    ::close(done[0]);
    return bShown;
}

// The first text window on PATH with its arguments; the text goes to its standard input when
// bTextOnInput. Empty when there is none.
std::vector<std::string> TextWindowCommand(const std::string& title, const std::string& text,
                                           bool* pTextOnInput) {
    *pTextOnInput = false;
    if (const std::optional<std::string> program = FindInPath("zenity")) {
        *pTextOnInput = true;
        // Its text view reads plain text from the standard input, selectable as it is.
        return {*program, "--text-info", "--title=" + title, "--width=760", "--height=520"};
    }
    if (const std::optional<std::string> program = FindInPath("kdialog"))
        return {*program, "--title", title, "--textinputbox", title, text, "760", "520"};
    return {};
}

}  // namespace

bool ShowTextToCopy(const std::string& utf8Title, const std::string& utf8Text) {
    bool bTextOnInput = false;
    const std::vector<std::string> command = TextWindowCommand(utf8Title, utf8Text, &bTextOnInput);
    if (command.empty())
        return false;
    std::vector<char*> argv = ArgvOf(command);
    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(bTextOnInput ? input[0] : null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // The text is in the player's language already (see RunNotifier).
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    if (child < 0) {
        ::close(input[1]);
        return false;
    }
    // A window closed before it read everything ends the writing; SIGPIPE is not raised for it.
    struct sigaction pipeIgnored = {};
    struct sigaction previous = {};
    pipeIgnored.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &pipeIgnored, &previous);
    if (bTextOnInput) {
        for (size_t written = 0; written < utf8Text.size();) {
            const ssize_t n =
                ::write(input[1], utf8Text.data() + written, utf8Text.size() - written);
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
    }
    ::close(input[1]);
    ::sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

bool ShowDesktopNotice(const std::string& utf8Title, const std::string& utf8Text) {
    // One that cannot run or fails gives way to the next.
    for (const std::vector<std::string>& command : NotifierCommands(utf8Title, utf8Text)) {
        if (RunNotifier(command))
            return true;
    }
    return false;
}

}  // namespace tessaly
