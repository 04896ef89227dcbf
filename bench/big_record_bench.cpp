// One unformatted record of more than 2 GiB written and read back through the record library,
// as the solver's matrix record of a box of some ten million nodes needs: time, disk, and a
// check of every value. The record is REAL*8 values i * 0.5 (i = 0, 1, ...), followed by a
// record of one INTEGER*4 7, so that a reader of another run-time library can check the file.
//
// The write time is given against a plain write() of the same data bytes from the same memory
// to a file beside it (the sub-record lengths and the second record, 28 bytes, not counted),
// the two taking turns for some rounds, each on a fresh file with nothing else waiting to go to
// disk: the ratio record/plain holds from one machine to another where the seconds do not.
//
// Usage: big_record_bench [--rounds K] [values [file]]
//   K       rounds of plain write, then record write (default 5)
//   values  REAL*8 values in the record (default 280,000,000: 2.24 GB)
//   file    keep the file under this name and also read back a file of the same layout that
//           another program wrote there, which is then not written (default: a scratch file,
//           removed at the end); the plain write goes to this name with ".plain" added, removed
//           at the end
#include "recordio/recordio.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long g_n = 280000000;
std::string g_file = "big_record.bin";
bool g_keep = false;
int g_rounds = 5;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Reads the file back in full and then in part; returns the number of wrong values.
long read_back(std::vector<double>& v) {
    long wrong = 0;
    std::int32_t seven = 0;
    rio::open(2, g_file, rio::Status::Old, rio::Form::Unformatted);
    std::fill(v.begin(), v.end(), -1.0);
    auto t0 = Clock::now();
    rio::read_unf(2, {std::span<double>(v)});
    rio::read_unf(2, {seven});
    const double secs = seconds_since(t0);
    for (long i = 0; i < g_n; ++i) wrong += v[static_cast<std::size_t>(i)] != static_cast<double>(i) * 0.5;
    wrong += seven != 7;
    std::printf("read  %-40s %8.2f s %8.1f MB/s\n", "whole record, then the next", secs, 8.0 * g_n / secs / 1e6);
    // Only the first value: the rest of the chain is passed over to reach the next record.
    rio::rewind(2);
    double first = -1.0;
    seven = 0;
    t0 = Clock::now();
    rio::read_unf(2, {first});
    rio::read_unf(2, {seven});
    std::printf("read  %-40s %8.2f s\n", "first value, then the next record", seconds_since(t0));
    wrong += first != 0.0 || seven != 7;
    rio::close(2);
    return wrong;
}

std::string plain_file() { return g_file + ".plain"; }

// Seconds from the first write to the end of the close, and of these the close: on ext4 the
// close of a file that was truncated to empty, as an open with Replace does even to a new file,
// allocates its blocks and starts writing it to disk; a file only created is left to the
// background writeback.
struct Timing {
    double secs;
    double close;
};

// Removes `name` and puts what the other write left in memory on disk, so that both writes start
// alike: otherwise the second of each pair waits for the first one's data to go out and takes
// several times as long, whichever it is.
void fresh_start(const std::string& name) {
    std::filesystem::remove(name);
    ::sync();
}

// The data bytes of `v` written with write() to a fresh file, as much per call as the system
// takes, and closed.
Timing plain_write(const std::vector<double>& v) {
    fresh_start(plain_file());
    const int fd = ::open(plain_file().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto t0 = Clock::now();
    const char* p = reinterpret_cast<const char*>(v.data());
    std::size_t left = v.size() * sizeof(double);
    while (fd >= 0 && left > 0) {
        const ssize_t k = ::write(fd, p, left);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) break;
        p += k;
        left -= static_cast<std::size_t>(k);
    }
    if (fd < 0 || left > 0) {
        std::printf("plain write: %s: %s\n", plain_file().c_str(), std::strerror(errno));
        rio::stop(1);
    }
    const auto t1 = Clock::now();
    ::close(fd);
    return {seconds_since(t0), seconds_since(t1)};
}

// The record and the record after it written through the library to a fresh file and closed.
Timing record_write(const std::vector<double>& v) {
    fresh_start(g_file);
    rio::open(2, g_file, rio::Status::Replace, rio::Form::Unformatted);
    const auto t0 = Clock::now();
    rio::write_unf(2, {std::span<const double>(v)});
    rio::write_unf(2, {7});
    const auto t1 = Clock::now();
    rio::close(2);
    return {seconds_since(t0), seconds_since(t1)};
}

void print_write(const char* what, Timing t, int round) {
    std::printf("write %-40s %8.2f s %8.1f MB/s  (close %.2f s)  round %d\n", what, t.secs,
                8.0 * g_n / t.secs / 1e6, t.close, round);
}

void bench_body() {
    std::vector<double> v(static_cast<std::size_t>(g_n));
    for (long i = 0; i < g_n; ++i) v[static_cast<std::size_t>(i)] = static_cast<double>(i) * 0.5;
    const bool foreign = g_keep && std::filesystem::exists(g_file);
    std::vector<double> ratios;
    for (int r = 1; !foreign && r <= g_rounds; ++r) {
        const Timing plain = plain_write(v);
        print_write("plain write() of the data bytes", plain, r);
        const Timing rec = record_write(v);
        print_write("record of REAL*8 values", rec, r);
        ratios.push_back(rec.secs / plain.secs);
        std::printf("write record/plain %.2f  round %d\n", ratios.back(), r);
    }
    std::filesystem::remove(plain_file());
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        const std::size_t m = ratios.size() / 2;
        const double median = ratios.size() % 2 ? ratios[m] : (ratios[m - 1] + ratios[m]) / 2;
        std::printf("write record/plain: median %.2f of %zu rounds (%.2f to %.2f)\n", median,
                    ratios.size(), ratios.front(), ratios.back());
    }
    std::printf("file  %-40s %lld bytes (%ld data bytes)\n", g_file.c_str(),
                static_cast<long long>(std::filesystem::file_size(g_file)), 8 * g_n);
    const long wrong = read_back(v);
    std::printf("wrong values: %ld\n", wrong);
    if (wrong != 0) rio::stop(1);
}

}  // namespace

int main(int argc, char** argv) {
    int a = 1;
    if (argc > 2 && std::string(argv[1]) == "--rounds") {
        g_rounds = std::max(1, std::atoi(argv[2]));
        a = 3;
    }
    if (argc > a) g_n = std::atol(argv[a]);
    if (argc > a + 1) {
        g_file = argv[a + 1];
        g_keep = true;
    }
    const int status = rio::run_program("big_record_bench", bench_body);
    if (!g_keep) std::filesystem::remove(g_file);
    std::filesystem::remove(plain_file());
    return status;
}
