/*
 * Splices nodes into and out of lists that have no list object, so the ends are found by walking
 * the links.
 */
#include "ui/link.h"

LinkClass& LinkClass::Add(LinkClass& node)
{
    if (&node == this) return Head_Of_List();
    // Must come before node.Next is read: if this node already followed the given one, that
    // pointer would lead back to itself.
    Remove();
    Prev = &node;
    Next = node.Next;
    if (node.Next != nullptr) node.Next->Prev = this;
    node.Next = this;
    return Head_Of_List();
}

LinkClass& LinkClass::Add_Tail(LinkClass& node)
{
    if (&node == this) return Head_Of_List();
    Remove();
    return Add(node.Tail_Of_List());
}

LinkClass& LinkClass::Add_Head(LinkClass& node)
{
    if (&node == this) return Head_Of_List();
    Remove();
    LinkClass& head = node.Head_Of_List();
    Next = &head;
    Prev = nullptr;
    head.Prev = this;
    return *this;
}

LinkClass& LinkClass::Head_Of_List()
{
    LinkClass* node = this;
    while (node->Prev != nullptr) node = node->Prev;
    return *node;
}

LinkClass& LinkClass::Tail_Of_List()
{
    LinkClass* node = this;
    while (node->Next != nullptr) node = node->Next;
    return *node;
}

LinkClass* LinkClass::Remove()
{
    LinkClass* next = Next;
    LinkClass* prev = Prev;
    if (next != nullptr) next->Prev = prev;
    if (prev != nullptr) prev->Next = next;
    Next = Prev = nullptr;
    // Without a previous node, the next one has just become the head.
    if (prev != nullptr) return &prev->Head_Of_List();
    return next;
}
