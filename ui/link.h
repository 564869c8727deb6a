// The node of the doubly linked lists of the gadget family (and of the
// carry-over records): a next and a previous node, no list object. A node
// knows its list only through its neighbours.
#pragma once

class LinkClass {
public:
    LinkClass() : Next(nullptr), Prev(nullptr) {}
    // A copy starts unlinked: links belong to the node's place in its list.
    LinkClass(const LinkClass&) : Next(nullptr), Prev(nullptr) {}
    LinkClass& operator=(const LinkClass&) { return *this; }
    virtual ~LinkClass() { Remove(); }

    virtual LinkClass* Get_Next() const { return Next; }
    virtual LinkClass* Get_Prev() const { return Prev; }
    // Puts this node just after the node given (leaving its own list first).
    virtual LinkClass& Add(LinkClass& node);
    // Puts this node at the end, or at the start, of the list the node given
    // is in.
    virtual LinkClass& Add_Tail(LinkClass& node);
    virtual LinkClass& Add_Head(LinkClass& node);
    // The first and the last node of this node's list.
    virtual LinkClass& Head_Of_List();
    virtual LinkClass& Tail_Of_List();
    // Forgets both neighbours without telling them.
    virtual void Clear_Links() { Next = Prev = nullptr; }
    // Leaves the list, joining the neighbours; answers the first node of the
    // list left behind (null when this node was alone).
    virtual LinkClass* Remove();

    LinkClass* Next;
    LinkClass* Prev;
};
