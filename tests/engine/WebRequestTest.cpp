/*
 * Runs web requests against small servers on this machine and checks what the game sees of them
 * and when. The transfer itself goes on outside the frames, and its outcome is taken over by a
 * later engine frame, so a test first waits for the transfer and then steps the engine. Where the
 * server never answers, the tests step the game clock or drop the request instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Net/WebRequest.h"
#include "engine/Time.h"
#include "support/LocalHttpServer.h"
#include "support/TestEngine.h"

using engine::WebRequest;
using engine::testing::LocalHttpServer;
using engine::testing::TestEngine;
using Result = WebRequest::Result;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    // Lets the real transfer end, then gives the engine the frames in which
    // its outcome is taken.
    void Finish(WebRequest& request) {
        // An ASSERT leaves this function and not the calling test, so Fetch still returns its
        // request after a failure here.
        ASSERT_TRUE(WebRequest::WaitForTransfers());
        // Three frames are the most an outcome may take to arrive once its transfer has ended.
        for (int i = 0; i < 3 && !request.isDone(); ++i) t.Step();
        ASSERT_TRUE(request.isDone());
    }
    std::unique_ptr<WebRequest> Fetch(const std::string& url) {
        auto request = WebRequest::Get(url);
        request->Send();
        Finish(*request);
        return request;
    }

    // Requests are locals of a test and so are destroyed before the server and the engine.
    TestEngine t;
    LocalHttpServer server;
};

TEST_F(WebRequestTest, AnswerArrivesOnALaterFrameWithItsStatusAndBody) {
    server.Serve("/v", 200, R"({"version":"1.0"})");
    auto request = WebRequest::Get(server.Url("/v"));
    request->Send();
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::InProgress);
    ASSERT_TRUE(WebRequest::WaitForTransfers());
    // The transfer is over by now, but the request must not change between frames: code that
    // checks it within a frame sees one steady state.
    EXPECT_FALSE(request->isDone()) << "taken on the main thread, in a frame";
    t.Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), R"({"version":"1.0"})");
    EXPECT_EQ(request->error(), "");
}

TEST_F(WebRequestTest, FailuresAreReportedByKind) {
    server.Serve("/missing", 404, "not here", "text/plain");
    server.Serve("/broken", 500, "oops", "text/plain");
    server.Serve("/big", 200, std::string(1024 * 1024, 'x'), "text/plain");
    server.Serve("/edge", 200, std::string(64 * 1024, 'y'), "text/plain");
    // An HTTP error keeps its status code, while the other failures report 0, even the oversized
    // answer that was sent with 200. A body of exactly 64 KiB is still accepted and one of 1 MiB
    // is not.
    struct Case {
        std::string url;
        Result result;
        long status;
    };
    const Case cases[] = {
        {server.Url("/missing"), Result::ProtocolError, 404},
        {server.Url("/broken"), Result::ProtocolError, 500},
        {server.Url("/big"), Result::DataProcessingError, 0},
        {server.Url("/edge"), Result::Success, 200},
        {engine::testing::ClosedPortUrl("/v"), Result::ConnectionError, 0},
    };
    for (const Case& c : cases) {
        auto request = Fetch(c.url);
        EXPECT_EQ(request->result(), c.result) << c.url << ": " << request->error();
        EXPECT_EQ(request->responseCode(), c.status) << c.url;
        EXPECT_EQ(request->error().empty(), c.result == Result::Success) << c.url;
    }
}

TEST_F(WebRequestTest, AServerThatNeverAnswersTimesOutOnTheGameClock) {
    engine::testing::SilentServer silent;
    auto request = WebRequest::Get(silent.Url("/v"));
    const double sent = engine::Time::timeAsDouble();
    request->Send();
    int frames = 0;
    // WaitForTransfers would be no help here, since the server never answers. The cap of 1000
    // frames covers the 10 s as long as the engine runs at no more than about 100 frames a second.
    while (!request->isDone() && frames < 1000) {
        t.Step();
        ++frames;
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::ConnectionError);
    const double waited = engine::Time::timeAsDouble() - sent;
    EXPECT_GE(waited, 10.0);
    // The timeout is noticed at the first frame past 10 s, so it may be up to one frame late; the
    // other half frame is slack for rounding. At 50 frames a second the bound would be 10.03 s.
    EXPECT_LT(waited, 10.0 + 1.5 / t.fps());
    EXPECT_NE(request->error().find("10 s"), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToFiveAndOnlyToAllowedAddresses) {
    server.Serve("/end", 200, "arrived", "text/plain");
    std::string next = "/end";
    // Built from the end backwards: /hop6 leads to /end, /hop5 to /hop6, and so on down to /hop1.
    for (int i = 6; i >= 1; --i) {
        const std::string path = "/hop" + std::to_string(i);
        server.Redirect(path, server.Url(next));
        next = path;
    }
    server.Redirect("/away", "http://192.0.2.1/v");

    // From /hop2 the way passes hops 2 to 6, which is five redirects and still allowed. Starting
    // at /hop1 makes it six.
    auto five = Fetch(server.Url("/hop2"));
    EXPECT_EQ(five->result(), Result::Success) << five->error();
    EXPECT_EQ(five->text(), "arrived");

    auto six = Fetch(server.Url("/hop1"));
    EXPECT_EQ(six->result(), Result::ConnectionError);
    EXPECT_NE(six->error().find("redirects"), std::string::npos) << six->error();

    // The first address is a permitted loopback one, so this shows that the target of a redirect
    // is checked as well.
    auto away = Fetch(server.Url("/away"));
    EXPECT_EQ(away->result(), Result::ConnectionError);
    EXPECT_NE(away->error().find("refused"), std::string::npos) << away->error();
}

TEST_F(WebRequestTest, OnlyHttpsAndLoopbackHttpAreAsked) {
    // Any host will do over https, and the scheme may be in capitals. Plain http needs a literal
    // loopback address, which is all of 127.x.x.x or [::1].
    for (const char* allowed : {"https://example.com/v.json", "http://127.0.0.1:8080/v", "http://127.4.5.6/v",
                                "http://[::1]:9/v", "HTTPS://EXAMPLE.COM/"})
        EXPECT_TRUE(WebRequest::IsAllowedAddress(allowed)) << allowed;
    for (const char* refused : {"http://example.com/v", "http://localhost/v", "http://128.0.0.1/v", "ftp://127.0.0.1/",
                                "file:///etc/passwd", "/v.json", "", "https://", "http://[::2]/v"})
        EXPECT_FALSE(WebRequest::IsAllowedAddress(refused)) << refused;

    auto request = WebRequest::Get("http://example.com/version.json");
    request->Send();
    // A refused address fails through the same path as a real transfer, at the next frame and not
    // inside Send, so callers handle one order of events.
    EXPECT_FALSE(request->isDone());
    t.Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(t.log().CountType(engine::LogType::Warning), 1);
}

TEST_F(WebRequestTest, AServerWhoseCertificateIsNotTrustedIsNotAsked) {
    engine::testing::TempDir dir;
    const auto cert = dir.path() / "cert.pem";
    const auto key = dir.path() / "key.pem";
    // The certificate is self-signed, so no known authority vouches for it, even though its name
    // matches the address. The openssl command must be installed for this test to pass.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                             key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    LocalHttpServer https(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
    https.Serve("/v", 200, R"({"version":"9.9.9"})");
    auto request = Fetch(https.Url("/v"));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    // The server would have answered with a version, so an empty text shows that the exchange
    // ended before a body was accepted.
    EXPECT_EQ(request->text(), "");
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, NoCallbackReachesADestroyedOwnerOrAfterTheRequestIsGone) {
    engine::testing::SilentServer silent;
    server.Serve("/v", 200, "1.0", "text/plain");
    auto* holder = engine::GameObject::Create("Holder");
    int heard = 0;

    auto kept = WebRequest::Get(server.Url("/v"));
    kept->Send(holder, [&](WebRequest& r) {
        ++heard;
        EXPECT_EQ(r.text(), "1.0");
    });
    Finish(*kept);
    EXPECT_EQ(heard, 1);

    auto orphan = WebRequest::Get(server.Url("/v"));
    // The holder is destroyed while the request is under way. The request still finishes, but as a
    // ConnectionError despite the server's 200, and its callback is skipped.
    orphan->Send(holder, [&](WebRequest&) { ++heard; });
    engine::Object::Destroy(holder);
    ASSERT_TRUE(WebRequest::WaitForTransfers());
    t.RunFrames(3);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(orphan->isDone());
    EXPECT_EQ(orphan->result(), Result::ConnectionError);

    auto dropped = WebRequest::Get(silent.Url("/v"));
    // A null owner means that no object's destruction ends the request; here its life ends with
    // the unique_ptr.
    dropped->Send(nullptr, [&](WebRequest&) { ++heard; });
    t.Step();
    dropped.reset();  // aborts the transfer that would never end
    ASSERT_TRUE(WebRequest::WaitForTransfers());
    // Eleven seconds go past the 10 s timeout, so a timeout still pending for the dropped request
    // would have called back by now.
    t.RunSeconds(11.0);
    EXPECT_EQ(heard, 1);
}

}  // namespace
