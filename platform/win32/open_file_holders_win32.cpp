#include "platform/open_file_holders.h"

namespace tessaly {

std::vector<FileHolder> FindOtherProcessesHolding(const FileIdentity&) {
    return {};
}

}  // namespace tessaly
