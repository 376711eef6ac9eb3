#include "objects/OwnCnst.h"

iOwnCnst::iOwnCnst(iOwnCnstT* proto, const iPoint& pos) : iMapCnst(pos), m_pProto(proto) {}

iOwnCnst::~iOwnCnst() = default;
