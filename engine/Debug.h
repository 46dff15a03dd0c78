#pragma once
// The log every part of the game writes to. Messages go to stderr as
// "<Type>: <message>" and to every subscriber, on the main thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* LogTypeName(LogType type);

using LogCallback = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssertion(std::string_view message);
    // An exception caught by a guard: its message and the stack lines that name
    // the classes and operations it passed through.
    static void LogException(std::string_view message, std::string_view stackTrace);
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Subscribers see every message. A message logged from inside a subscriber
    // still reaches stderr but is not handed to subscribers again.
    static int Subscribe(LogCallback callback);
    static void Unsubscribe(int token);

    // stderr output can be silenced (tests keep their own captures).
    static void SetEchoToStderr(bool echo);
    static bool EchoToStderr();

    // Engine trace lines ("engine: 1.234 ...") for --verbose.
    static void SetVerbose(bool verbose);
    static void Trace(std::string_view message);
};

// Text from outside the game (a server's answer, a file's name, a key read
// from disk) made fit for one log line: valid UTF-8 stays as it is; a byte
// that is not part of valid UTF-8 becomes \xNN, a control character \n, \r,
// \t or \xNN (\u0080 to \u009f for the C1 controls), and a backslash \\.
std::string Printable(std::string_view text);

// Names the operation that is running, so that an exception escaping it can be
// reported with stack lines such as "SettingsManager.Initialize ()". Frames
// record themselves only while they unwind because of an exception.
class CallFrame {
public:
    explicit CallFrame(std::string name);
    ~CallFrame();
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    // Lines collected by frames unwound since the last take, innermost first.
    static std::vector<std::string> TakeUnwound();

private:
    std::string name_;
    int exceptionsAtEntry_;
};

// "Gloamwick::Level1::GameController" -> "Gloamwick.Level1.GameController".
std::string DisplayTypeName(const std::type_info& type);

// Logs the exception that is being handled as type Exception, naming `where`
// as the outermost stack line. Call only from inside a catch block.
void LogCurrentException(const std::string& where);

}  // namespace engine
