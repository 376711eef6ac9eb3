#include "objects/VisCnst.h"

iVisCnst::iVisCnst(iVisCnstT* proto, const iPoint& pos, bool ownDialogs)
    : iMapCnst(pos), m_bOwnDialogs(ownDialogs), m_pProto(proto) {}

iVisCnst::~iVisCnst() = default;
