/*
 * Sends log messages to stderr and to subscribers, and builds the text those messages need. The
 * public Log functions all go through Debug::Write, which reads the one LogState; Trace goes to
 * stderr by itself. For exceptions, CallFrame destructors collect names in a per-thread list while
 * the stack unwinds, and LogCurrentException then empties that list into a stack text and logs it.
 * Printable and DisplayTypeName stand apart and only turn their input into readable text.
 */
#include "engine/Debug.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "engine/Time.h"

namespace engine {
namespace {

struct Subscriber {
    int token;
    LogCallback callback;
};

struct LogState {
    std::vector<Subscriber> subscribers;
    int nextToken = 1;
    bool dispatching = false;
    bool echo = true;
    bool verbose = false;
};

// Built on first use, so a message logged while other globals are still being constructed finds a
// working state.
LogState& State() {
    static LogState state;
    return state;
}

// One list per thread, so the frames of an exception must be taken on the thread it unwound.
thread_local std::vector<std::string> unwoundFrames;

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

namespace {

// Every line on stderr starts with a type, or with this indent when it
// continues the message above, so a reader (or a grep) never mistakes a
// message's second line for a message of its own.
constexpr const char* kContinuation = "    ";

// Trailing line breaks are dropped first, so a message ending in one leaves no bare indent behind.
// "a\nb\n" comes out as "a", then "b" indented; an empty text still ends its line. The first line
// is never indented here: the caller writes what stands before it.
void WriteIndented(std::ostream& out, std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        out << text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) << '\n';
        if (end == std::string_view::npos) break;
        start = end + 1;
        out << kContinuation;
    }
}

}  // namespace

void Debug::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    LogState& state = State();
    if (state.echo) {
        std::cerr << LogTypeName(type) << ": ";
        WriteIndented(std::cerr, message);
        if (type == LogType::Exception && !stackTrace.empty()) {
            std::cerr << kContinuation;
            WriteIndented(std::cerr, stackTrace);
        }
        std::cerr.flush();
    }
    // Checked after the echo, so a message logged by a subscriber is still printed but cannot
    // start a second round of callbacks and recurse without end.
    if (state.dispatching) return;
    state.dispatching = true;
    // Callbacks take std::string references, and these copies also keep the text alive if a
    // callback changes whatever the views point into.
    const std::string text(message);
    const std::string stack(stackTrace);
    // Copy: a subscriber may subscribe or unsubscribe while being called.
    const std::vector<Subscriber> subscribers = state.subscribers;
    // As the loop runs over the copy, a subscriber removed during it still gets this message, and
    // one added gets only later ones.
    for (const Subscriber& s : subscribers) {
        try {
            s.callback(text, stack, type);
        } catch (...) {
            // A failing subscriber must not take the log down with it.
        }
    }
    state.dispatching = false;
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogAssertion(std::string_view message) { Write(LogType::Assert, message); }
void Debug::LogException(std::string_view message, std::string_view stackTrace) {
    Write(LogType::Exception, message, stackTrace);
}

// Tokens count up from 1 and are not handed out again after Unsubscribe, so an old token does not
// hit a newer subscriber.
int Debug::Subscribe(LogCallback callback) {
    LogState& state = State();
    const int token = state.nextToken++;
    state.subscribers.push_back({token, std::move(callback)});
    return token;
}

void Debug::Unsubscribe(int token) {
    auto& subs = State().subscribers;
    std::erase_if(subs, [token](const Subscriber& s) { return s.token == token; });
}

void Debug::SetEchoToStderr(bool echo) { State().echo = echo; }
bool Debug::EchoToStderr() { return State().echo; }
void Debug::SetVerbose(bool verbose) { State().verbose = verbose; }

// Depends on the verbose flag alone: the echo setting does not silence it, and subscribers do not
// get it.
void Debug::Trace(std::string_view message) {
    if (!State().verbose) return;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f", static_cast<double>(Time::time()));
    std::cerr << "engine: " << stamp << ' ' << message << '\n';
    std::cerr.flush();
}

namespace {

// Length of the valid UTF-8 sequence starting at `at`, or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 only code points
    // past U+10FFFF, so they match no branch and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte decides the remaining cases: after 0xE0 anything below 0xA0 would be
        // overlong, and after 0xED anything above 0x9F would be a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which would run past the end of a text cut off in
    // mid-sequence.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    // Highest digit first: 0x1b with two digits takes shift 4 for "1", then shift 0 for "b".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // Only one byte is consumed, so reading resumes at the very next one and a valid
            // sequence after a stray byte is kept whole.
            AppendHex(out, "\\x", c, 2);
            ++i;
        } else if (length == 1) {
            switch (c) {
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\\': out += "\\\\"; break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        AppendHex(out, "\\x", c, 2);
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
        } else {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            if (c == 0xC2 && second < 0xA0) {
                AppendHex(out, "\\u00", second, 2);
            } else {
                out.append(text.substr(i, length));
            }
            i += length;
        }
    }
    return out;
}

CallFrame::CallFrame(std::string name) : name_(std::move(name)), exceptionsAtEntry_(std::uncaught_exceptions()) {}

CallFrame::~CallFrame() {
    // Compares with the count at entry instead of with zero: a frame opened by cleanup code during
    // another exception's unwinding, and left normally, must not record itself.
    if (std::uncaught_exceptions() > exceptionsAtEntry_) {
        // An exception leaving a destructor during unwinding would end the program, so if memory
        // runs out the line is given up.
        try {
            unwoundFrames.push_back(name_ + " ()");
        } catch (...) {}
    }
}

std::vector<std::string> CallFrame::TakeUnwound() {
    std::vector<std::string> out;
    out.swap(unwoundFrames);
    return out;
}

std::string DisplayTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

// Frames have recorded themselves from the innermost out, so `where` belongs at the end of the
// list.
void LogCurrentException(const std::string& where) {
    std::vector<std::string> lines = CallFrame::TakeUnwound();
    // The guard's own frame is the outermost; avoid naming it twice when the
    // operation also declared a frame of its own.
    const std::string outer = where + " ()";
    if (lines.empty() || lines.back() != outer) lines.push_back(outer);
    std::string stack;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) stack += '\n';
        stack += lines[i];
    }
    std::string message;
    try {
        // Rethrows the exception being handled to learn its type; with none being handled this
        // would terminate the program.
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    Debug::LogException(message, stack);
}

}  // namespace engine
