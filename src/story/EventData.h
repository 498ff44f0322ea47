#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

// One event of a scene script: a command word and its string arguments.
// Arguments are numbered from 1; a number outside the list reads as "", so
// an argument that is not given and one that is empty look the same.
class EventData : public vq::Ref {
public:
    static EventData* create();

    ~EventData() override;

    virtual std::string getCommand() const;
    virtual void setCommand(std::string command);
    virtual bool init();

    // Argument number index (1-based); "" for 0, negative or past the end.
    std::string getArgs(int index) const;
    // Appends the next argument.
    void addArgs(std::string arg);
    int getArgsCount() const;
    const std::vector<std::string>& getArgsList() const;

protected:
    EventData() = default;
    template <typename T, typename... Args>
    friend T* vq::createAutoreleased(Args&&... args);

private:
    std::string _command;
    std::vector<std::string> _args;
};

// The events of a script in play order; the list holds a reference to each.
using EventDataList = std::vector<vq::RefPtr<EventData>>;
