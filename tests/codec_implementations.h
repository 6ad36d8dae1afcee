// The built-in implementations of the codec's passes as test parameters: their list, their names
// in test names and messages, and a fixture that skips those this CPU cannot run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "convert/codec/codec_dispatch.h"

namespace tessaly {

// Names the implementation in messages instead of dumping its bytes.
inline void PrintTo(const CodecImplementation& implementation, std::ostream* pStream) {
    *pStream << implementation.pszName;
}

namespace test {

inline std::vector<CodecImplementation> BuiltInCodecs() {
    const CodecImplementationList list = AllCodecImplementations();
    return {list.begin(), list.end()};
}

// "sse4_1" for "sse4.1": a name that a test's name may hold.
inline std::string CodecTestName(const testing::TestParamInfo<CodecImplementation>& info) {
    std::string name = info.param.pszName;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

class SupportedCodecTest : public testing::TestWithParam<CodecImplementation> {
  protected:
    void SetUp() override {
        if (!GetParam().pfnSupported())
            GTEST_SKIP() << "this CPU lacks " << GetParam().pszName;
    }
};

}  // namespace test
}  // namespace tessaly
