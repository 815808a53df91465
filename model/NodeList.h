#pragma once
// The one node-list layout of the battle model: a head pointer; each node holds
// its payload, a next link and a back link. The head's back link points at the
// tail, so appending is constant-time; no size is kept.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

template <typename T>
struct ListNode {
    T value;
    ListNode* next = nullptr;
    ListNode* back = nullptr;
};

// Whether NodeList<T> counts the nodes its lists gain (see NodeList::Links).
template <typename T>
struct NodeListCountsLinks {
    static constexpr bool value = false;
};

template <typename T>
class NodeList {
public:
    using Node = ListNode<T>;

    NodeList() = default;
    NodeList(const NodeList& other) { AppendAll(other); }
    NodeList(NodeList&& other) noexcept : head(other.head)
    {
        other.head = nullptr;
        Linked();
    }
    NodeList& operator=(const NodeList& other)
    {
        if (this != &other) {
            NodeList copy(other);
            std::swap(head, copy.head);
        }
        return *this;
    }
    NodeList& operator=(NodeList&& other) noexcept
    {
        if (this != &other) {
            Clear();
            head = other.head;
            other.head = nullptr;
            Linked();
        }
        return *this;
    }
    ~NodeList() { Clear(); }

    Node* Head() const { return head; }
    Node* Tail() const { return head ? head->back : nullptr; }
    bool Empty() const { return head == nullptr; }

    // Counting walks the list.
    std::size_t Count() const
    {
        std::size_t n = 0;
        for (Node* p = head; p; p = p->next) ++n;
        return n;
    }

    // Links a node built by the caller (next = null, back = itself) at the tail.
    Node* LinkAtTail(Node* node)
    {
        Linked();
        node->next = nullptr;
        if (!head) {
            node->back = node;
            head = node;
        } else {
            Node* tail = head->back;
            tail->next = node;
            node->back = tail;
            head->back = node;
        }
        return node;
    }

    Node* Append(T value)
    {
        Node* node = new Node{std::move(value), nullptr, nullptr};
        node->back = node;
        return LinkAtTail(node);
    }

    void AppendAll(const NodeList& other)
    {
        // Walk a snapshot of the tail so that appending a list to itself terminates.
        Node* last = other.Tail();
        for (Node* p = other.head; p; p = p->next) {
            Append(p->value);
            if (p == last) break;
        }
    }

    // Inserts before `pos` (the head when pos is the head); a null pos appends.
    Node* InsertBefore(Node* pos, T value)
    {
        if (!pos) return Append(std::move(value));
        Linked();
        Node* node = new Node{std::move(value), pos, nullptr};
        if (pos == head) {
            node->back = head->back;
            pos->back = node;
            head = node;
        } else {
            Node* prev = pos->back;
            prev->next = node;
            node->back = prev;
            pos->back = node;
        }
        return node;
    }

    // Unlinks a node of this list without freeing it; the caller owns it then.
    Node* Unlink(Node* node)
    {
        if (!node || !head) return nullptr;
        if (node == head) {
            head = node->next;
            if (head) head->back = node->back;
        } else {
            Node* prev = node->back;
            prev->next = node->next;
            if (node->next)
                node->next->back = prev;
            else
                head->back = prev;
        }
        node->next = nullptr;
        node->back = node;
        return node;
    }

    void Remove(Node* node) { delete Unlink(node); }

    void Clear()
    {
        Node* p = head;
        while (p) {
            Node* next = p->next;
            delete p;
            p = next;
        }
        head = nullptr;
    }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;
        Iterator() = default;
        explicit Iterator(Node* n) : node(n) {}
        T& operator*() const { return node->value; }
        T* operator->() const { return &node->value; }
        Iterator& operator++()
        {
            node = node->next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            node = node->next;
            return old;
        }
        bool operator==(const Iterator& o) const { return node == o.node; }
        bool operator!=(const Iterator& o) const { return node != o.node; }

    private:
        Node* node = nullptr;
    };
    Iterator begin() const { return Iterator(head); }
    Iterator end() const { return Iterator(nullptr); }

    // How many times any list of this type has gained nodes, where the type
    // counts them: a summary of such lists is current while this stands still.
    static std::uint64_t Links() { return links; }

    Node* head = nullptr;

private:
    static void Linked()
    {
        if constexpr (NodeListCountsLinks<T>::value) ++links;
    }
    static inline std::uint64_t links = 0;
};
