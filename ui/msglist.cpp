#include "ui/msglist.h"

bool MessageListClass::Expire()
{
    // A list without lines has nothing to drop.
    return false;
}
MessageListClass MessageList;
