#include "tests/save/save_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace savetest {

namespace {

std::string joined(const std::vector<int>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

}  // namespace

std::string specLine(const StateSpec& s) {
    std::string line = "name=" + s.name + " lengths=" + joined({s.lengths.begin(), s.lengths.end()});
    for (size_t i = 0; i < 6; ++i)
        if (!s.set[i].empty()) line += " " + std::string(save::kFlagMembers[i].name) + "=" + joined(s.set[i]);
    if (!s.ops.empty()) {
        line += " ops=";
        for (size_t i = 0; i < s.ops.size(); ++i) line += (i ? "," : "") + s.ops[i];
    }
    return line + " resume=" + (s.resume ? "1" : "0");
}

save::SaveData build(const StateSpec& s) {
    save::SaveData d = save::SaveData::initial();
    for (size_t i = 0; i < 6; ++i) {
        auto& flags = d.*save::kFlagMembers[i].array;
        flags.assign(static_cast<size_t>(s.lengths[i]), false);
        for (int n : s.set[i]) flags.at(static_cast<size_t>(n)) = true;
    }
    for (const auto& op : s.ops) {
        const auto colon = op.find(':');
        const std::string kind = op.substr(0, colon);
        const int arg = colon == std::string::npos ? 0 : std::stoi(op.substr(colon + 1));
        if (kind == "add") d.inv_arr.add(arg);
        else if (kind == "remove") d.inv_arr.remove(arg);
        else if (kind == "removeat") d.inv_arr.removeAt(arg);
        else if (kind == "new") d.inv_arr = save::ArrayList();
        else throw std::invalid_argument("unknown op " + op);
    }
    d.resume = s.resume;
    return d;
}

std::string describe(const save::SaveData& d) {
    std::string s;
    for (const auto& m : save::kFlagMembers) {
        s += std::string(s.empty() ? "" : " ") + std::string(m.name) + "=";
        for (bool b : d.*m.array) s += b ? '1' : '0';
    }
    std::vector<int> items(d.inv_arr.begin(), d.inv_arr.end());
    s += " inv_arr=" + joined(items) + " capacity=" + std::to_string(d.inv_arr.capacity()) +
         " version=" + std::to_string(d.inv_arr.version()) + " resume=" + (d.resume ? "1" : "0");
    return s;
}

std::vector<StateSpec> interopStates() {
    std::vector<StateSpec> v;
    v.push_back({.name = "fresh"});
    v.push_back({.name = "five", .ops = {"add:7"}});
    v.push_back({.name = "seven", .set = {{{10, 11, 12}, {3}, {3}, {12, 0}, {1}, {2, 104}}}, .ops = {"add:7", "add:3", "add:12"}, .resume = true});
    v.push_back({.name = "eight", .ops = {"add:1", "add:2", "add:3", "add:4"}, .resume = true});
    StateSpec many{.name = "many"};
    for (int i = 1; i <= 300; ++i) many.ops.push_back("add:" + std::to_string(i % 2 ? i : -i * 1000));
    many.ops.push_back("add:2147483647");
    many.ops.push_back("add:-2147483648");
    v.push_back(many);
    v.push_back({.name = "removed", .ops = {"add:7", "add:3", "remove:7", "add:4", "add:4", "remove:4", "remove:99"}});
    v.push_back({.name = "emptied", .ops = {"removeat:0", "removeat:0", "removeat:0", "removeat:0"}});
    v.push_back({.name = "empty_list", .ops = {"new"}});
    StateSpec spare{.name = "spare300"};
    for (int i = 0; i < 300; ++i) spare.ops.push_back("add:" + std::to_string(i));
    for (int i = 0; i < 290; ++i) spare.ops.push_back("removeat:0");
    v.push_back(spare);
    // Runs of exactly 255 and 256 empty elements: the two record kinds' boundary.
    for (int run : {255, 256}) {
        StateSpec s{.name = "spare" + std::to_string(run)};
        for (int i = 0; i < 300; ++i) s.ops.push_back("add:5");
        for (int i = 0; i < 300 - (512 - run); ++i) s.ops.push_back("remove:5");
        v.push_back(s);
    }
    v.push_back({.name = "lengths", .lengths = {0, 1, 50, 104, 106, 300}, .set = {{{}, {0}, {49}, {103}, {105}, {0, 299}}}});
    return v;
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/escape-save-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

RunResult run(const std::vector<std::string>& argv, const std::string& input) {
    ::signal(SIGPIPE, SIG_IGN);  // a child that exits early must not end the test
    int in[2], out[2], err[2];
    if (::pipe(in) || ::pipe(out) || ::pipe(err)) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Feed the input and drain both outputs together, so no pipe fills up and stalls.
    RunResult r;
    size_t fed = 0;
    if (input.empty()) ::close(in[1]);
    bool inOpen = !input.empty(), outOpen = true, errOpen = true;
    while (outOpen || errOpen || inOpen) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        if (!outOpen) fds[0].fd = -1;
        if (!errOpen) fds[1].fd = -1;
        if (!inOpen) fds[2].fd = -1;
        if (::poll(fds, 3, -1) < 0) continue;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(fds[i].fd);
                (i == 0 ? outOpen : errOpen) = false;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
            }
        }
        if (inOpen && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = (fds[2].revents & POLLOUT) ? ::write(in[1], input.data() + fed, input.size() - fed) : -1;
            if (n > 0) fed += static_cast<size_t>(n);
            if (n <= 0 || fed == input.size()) {
                ::close(in[1]);
                inOpen = false;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

save::Bytes readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const save::Bytes& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace savetest
