#pragma once
// The request dispatcher (held and deleted by the application object).
class VOQ_Manager {
public:
    VOQ_Manager();
    virtual ~VOQ_Manager();
};
