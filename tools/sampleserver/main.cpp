// zarvel_sampleserver: the sample game server for development and tests.
//   zarvel_sampleserver [--port N] [--host 127.0.0.1]
// Prints "listening on 127.0.0.1:PORT" once it accepts connections and serves until
// SIGTERM, SIGINT or the end of its standard input.

#include "tools/sampleserver/SampleServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#ifndef ZARVEL_SAMPLE_DATA_DIR
#define ZARVEL_SAMPLE_DATA_DIR "tools/sampleserver/data"
#endif

namespace {

int usage() {
    std::fprintf(stderr, "usage: zarvel_sampleserver [--port N] [--host 127.0.0.1]\n");
    return 2;
}

bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || n < 0 || n > 65535) return false;
    port = static_cast<int>(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            if (!parsePort(argv[++i], port)) return usage();
        } else if (arg == "--host" && i + 1 < argc) {
            // Loopback only: the sample server has no business on a network.
            if (std::strcmp(argv[++i], sampleserver::SampleServer::kHost) != 0) {
                std::fprintf(stderr, "zarvel_sampleserver: only --host 127.0.0.1 is allowed\n");
                return 2;
            }
        } else {
            return usage();
        }
    }

    // Block the stop signals before any thread starts, so that only the signalfd below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    const int sigFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (sigFd < 0) {
        std::perror("zarvel_sampleserver: signalfd");
        return 1;
    }

    sampleserver::SampleOptions options;
    options.dataDir = ZARVEL_SAMPLE_DATA_DIR;
    const char* password = std::getenv("ZARVEL_SAMPLE_PASSWORD");
    options.samplePassword = password && *password ? password : "sample-pass";

    sampleserver::SampleServer server;
    server.setRequestLogger([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    std::string error;
    if (!server.start(options, port, error)) {
        std::fprintf(stderr, "zarvel_sampleserver: %s\n", error.c_str());
        return 1;
    }
    std::cout << "listening on " << sampleserver::SampleServer::kHost << ":" << server.port() << std::endl;

    pollfd fds[2] = {{sigFd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    char buf[256];
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents & POLLIN) break;
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) break;  // stdin closed: whoever started us is gone
        }
    }
    server.stop();
    close(sigFd);
    return 0;
}
