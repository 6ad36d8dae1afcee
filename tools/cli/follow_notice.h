// The notice follow shows before the game starts: a title that says what happened, and a sentence
// or two with the command that undoes or settles it. No save's path: those go to the log.
#pragma once

#include <string>

#include "follow/follow_saves.h"

namespace tessaly::cli {

struct FollowNotice {
    std::string strTitle;
    std::string strText;
};

// tessaly-cli as a command pasted into this system's shell takes it: on Windows the tessaly-cli.exe
// beside this program (tessaly-follow.exe has no console to answer in), elsewhere this program;
// quoted where the shell needs it.
std::string CliProgramForCommands();

// The notice of the outcome, in the player's language. strLog: the log's path, for the outcomes
// whose details only the log holds.
FollowNotice NoticeOf(const FollowRequest& request, const FollowResult& result,
                      const std::string& strLog);

}  // namespace tessaly::cli
