// The process's generated code, by program. Placing code costs two page
// protection changes, which on some systems take longer than the 401
// interpreted evaluations they would save; so a program gets code only the
// second time a series of it is asked for (a curve that was not being typed
// in, drawn again), and keeps it while it is among the programs used last.
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "SeriesCode.h"

namespace {
constexpr std::size_t kProgramsKept = 256;

// Everything the generated code depends on.
std::string Fingerprint(const TProgram& program, std::int32_t seriesName) {
    std::string bytes;
    bytes.reserve(8 + program.steps.size() * 5 + program.numbers.size() * 10);
    const auto append = [&bytes](const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    append(&seriesName, sizeof seriesName);
    for (const TProgram::Step& step : program.steps) {
        append(&step.op, sizeof step.op);
        append(&step.operand, sizeof step.operand);
    }
    for (const long double& number : program.numbers) append(&number, 10);
    return bytes;
}

class Cache {
public:
    std::shared_ptr<const SeriesCode> Get(const TProgram& program, std::int32_t seriesName) {
        std::string key = Fingerprint(program, seriesName);
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            Insert(std::move(key));  // seen once
            return nullptr;
        }
        Entry& entry = found->second;
        recent_.splice(recent_.begin(), recent_, entry.recent);
        if (!entry.tried) {
            entry.code = SeriesCode::Generate(program, seriesName);
            entry.tried = true;
        }
        return entry.code;
    }

private:
    struct Entry {
        std::shared_ptr<const SeriesCode> code;
        bool tried = false;  // whether Generate was asked (it may have given nothing)
        std::list<const std::string*>::iterator recent;
    };

    void Insert(std::string key) {
        if (entries_.size() >= kProgramsKept) {
            entries_.erase(*recent_.back());
            recent_.pop_back();
        }
        const auto added = entries_.emplace(std::move(key), Entry{}).first;
        recent_.push_front(&added->first);
        added->second.recent = recent_.begin();
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<const std::string*> recent_;  // most recently used first
};
}  // namespace

std::shared_ptr<const SeriesCode> CachedSeriesCode(const TProgram& program,
                                                   std::int32_t seriesName) {
    if (!SeriesCodeEnabled()) return nullptr;
    static Cache cache;
    return cache.Get(program, seriesName);
}
