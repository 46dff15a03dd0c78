/*
 * Exercises the engine's log: subscribers receive message, stack and type, and stderr receives the
 * same messages as indented text. The subscriber tests share a fixture that mutes the echo and
 * unsubscribes what they registered, because Debug keeps its subscribers and echo switch between
 * tests. The stderr test stands outside that fixture, so it turns the echo on itself and puts it
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Debug.h"

using namespace engine;

namespace {

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEchoToStderr(false); }
    // The callbacks hold references to locals of the finished test body. Leaving one subscribed
    // would let a later message write through a dead reference, so a test must put its token here
    // or unsubscribe it itself.
    void TearDown() override {
        for (int token : tokens) Debug::Unsubscribe(token);
        Debug::SetEchoToStderr(true);
    }
    std::vector<int> tokens;
};

TEST_F(DebugTest, EverySubscriberSeesMessageStackAndType) {
    std::vector<std::string> seen;
    tokens.push_back(Debug::Subscribe([&](const std::string& m, const std::string& s, LogType t) {
        seen.push_back(std::string(LogTypeName(t)) + "|" + m + "|" + s);
    }));
    Debug::Log("a");
    Debug::LogWarning("b");
    Debug::LogError("c");
    Debug::LogException("d", "X.Y ()");
    EXPECT_EQ(seen, (std::vector<std::string>{"Log|a|", "Warning|b|", "Error|c|", "Exception|d|X.Y ()"}));
}

TEST_F(DebugTest, MessagesLoggedFromASubscriberAreNotHandedBackToSubscribers) {
    int calls = 0;
    tokens.push_back(Debug::Subscribe([&](const std::string&, const std::string&, LogType) {
        ++calls;
        // Handing this message back to subscribers would call the same callback again, and so on
        // without end; one call proves it is held back.
        Debug::LogError("from inside");
    }));
    Debug::Log("outer");
    EXPECT_EQ(calls, 1);
}

TEST_F(DebugTest, UnsubscribedCallbackIsNotCalledAndAThrowingOneDoesNotStopOthers) {
    int first = 0, second = 0;
    const int token = Debug::Subscribe([&](const std::string&, const std::string&, LogType) { ++first; });
    // Registered before the counting callback, so second == 2 shows that neither throw kept a
    // message from it.
    tokens.push_back(Debug::Subscribe(
        [&](const std::string&, const std::string&, LogType) { throw std::runtime_error("bad subscriber"); }));
    tokens.push_back(Debug::Subscribe([&](const std::string&, const std::string&, LogType) { ++second; }));
    Debug::Log("one");
    Debug::Unsubscribe(token);
    Debug::Log("two");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// rfind with start 0 can match only at the front, making this a prefix test; the rest of the name
// depends on the standard library.
TEST(DisplayTypeNameTest, NamespacesUseDots) { EXPECT_EQ(DisplayTypeName(typeid(std::string)).rfind("std.", 0), 0u); }

}  // namespace

namespace {

// Every line on stderr starts with its type, or continues the one above it
// with an indent, so no line of a message passes for a message of its own.
TEST(DebugStderrTest, EveryLineIsATypeOrAnIndentedContinuation) {
    const bool echo = engine::Debug::EchoToStderr();
    engine::Debug::SetEchoToStderr(true);
    ::testing::internal::CaptureStderr();
    engine::Debug::Log("Configuracion guardada\n{\"language\":0}");
    engine::Debug::LogWarning("one line");
    // The message's second line and both stack lines get the same four-space indent, and the
    // newline that ends the stack adds no blank line.
    engine::Debug::LogException("boom\nsecond", "A.Start ()\nB.Update ()\n");
    engine::Debug::LogError("trailing newline\n");
    const std::string out = ::testing::internal::GetCapturedStderr();
    engine::Debug::SetEchoToStderr(echo);
    EXPECT_EQ(out,
              "Log: Configuracion guardada\n"
              "    {\"language\":0}\n"
              "Warning: one line\n"
              "Exception: boom\n"
              "    second\n"
              "    A.Start ()\n"
              "    B.Update ()\n"
              "Error: trailing newline\n");
}

}  // namespace
