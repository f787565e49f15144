#include "dispatch/VOQ_Manager.h"

VOQ_Manager::VOQ_Manager() = default;
VOQ_Manager::~VOQ_Manager() = default;
