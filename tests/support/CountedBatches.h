#pragma once

#include "platform/db/RowPacker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Counts the batches reads begin, so that a test can wait for a read's thread.
class BatchCounter {
public:
    void waitFor(int batches) {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, std::chrono::minutes(1), [&] { return count_ >= batches; }));
    }
    void reset() {
        std::lock_guard lock(mutex_);
        count_ = 0;
    }
    void countOne() {
        std::lock_guard lock(mutex_);
        ++count_;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// A packer that packs as the one it wraps does and tells of each row before it packs it, with
// the batch the row goes into.
class WatchedPacker : public RowPacker {
public:
    WatchedPacker(std::unique_ptr<RowPacker> packer, std::function<void(const PackedRows& out)> packing)
        : packer_(std::move(packer)), packing_(std::move(packing)) {}
    int columnCount() const override { return packer_->columnCount(); }
    void begin(RowSet& rows) override { packer_->begin(rows); }
    std::optional<qint64> packRow(PackedRows& out) override {
        packing_(out);
        return packer_->packRow(out);
    }
    std::optional<qint64> rowKey() override { return packer_->rowKey(); }

private:
    std::unique_ptr<RowPacker> packer_;
    std::function<void(const PackedRows& out)> packing_;
};

// A packer that packs as the one it wraps does and counts each batch it begins: each first row
// packed into an empty batch.
class CountedPacker : public WatchedPacker {
public:
    CountedPacker(std::unique_ptr<RowPacker> packer, BatchCounter& counter)
        : WatchedPacker(std::move(packer), [&counter](const PackedRows& out) {
              if (out.isEmpty()) counter.countOne();
          }) {}
};
