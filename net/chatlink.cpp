#include "net/chatlink.h"

ChatLinkClass ChatLink;
