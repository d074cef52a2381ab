#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

// The queue of a worker: a ring of nodes linked through their `next`, never empty (it
// starts as one node linked to itself). The write node is always free; the ring is empty
// when read and write are the same node, and it grows by one node when writing would
// make it look empty. It never shrinks, so a worker that has reached its working size
// queues without allocating. Not locked: its owner guards it.
template <class Node> class GrowingRing {
public:
    GrowingRing() {
        nodes_.push_back(std::make_unique<Node>());
        Node* first = nodes_.front().get();
        first->next = first;
        read_ = first;
        write_ = first;
    }

    // The node the next item goes into; the ring grows first when it is full.
    Node& WriteNode() {
        if (write_->next == read_) {
            auto fresh = std::make_unique<Node>();
            fresh->next = write_->next;
            write_->next = fresh.get();
            nodes_.push_back(std::move(fresh));
        }
        return *write_;
    }
    // The node WriteNode gave now holds an item.
    void CommitWrite() { write_ = write_->next; }

    bool Empty() const { return read_ == write_; }
    // The oldest item's node; nullptr when the ring is empty.
    Node* Head() const { return Empty() ? nullptr : read_; }
    // The head has been taken: the read position moves past it.
    void Pop(Node* head) { read_ = head->next; }

    int Size() const { return static_cast<int>(nodes_.size()); }
    // Drops every item and every node but the write node.
    void Clear() {
        Node* keep = write_;
        std::erase_if(nodes_, [keep](const auto& node) { return node.get() != keep; });
        keep->next = keep;
        read_ = keep;
    }

private:
    std::vector<std::unique_ptr<Node>> nodes_;
    Node* read_ = nullptr;
    Node* write_ = nullptr;
};

// Copies a payload into a node's own buffer (`data`, `capacity`, `length`), which grows to
// the largest payload the node has carried and never shrinks.
template <class Node> void StorePayload(Node& node, const void* data, int length) {
    if (length > node.capacity) {
        node.data = std::make_unique<char[]>(static_cast<std::size_t>(length));
        node.capacity = length;
    }
    if (length > 0)
        std::memcpy(node.data.get(), data, static_cast<std::size_t>(length));
    node.length = length;
}
