#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One inline command of a message, such as [w time=0.5]: its name and its
// key=value options (values already stripped of their quotes).
class ScriptCommand : public vq::Ref {
public:
    using OptionMap = std::map<std::string, std::string>;

    static ScriptCommand* create();

    ~ScriptCommand() override;

    virtual std::string getCommand() const;
    virtual void setCommand(std::string command);
    virtual bool init();

    OptionMap getOptions() const;
    void setOptions(OptionMap options);
    // The options without a copy, for readers that only look.
    const OptionMap& getOptionMap() const { return _options; }

protected:
    ScriptCommand() = default;
    template <typename T, typename... Args>
    friend T* vq::createAutoreleased(Args&&... args);
    friend class ScriptManager;
    friend class CommandRecycler;

private:
    std::string _command;
    OptionMap _options;
    // The kept parse result its name and options were last set from (slot + 1,
    // 0 for none) and that result's stamp, so that the parser can hand it out
    // again for the same text as it is. The setters clear it.
    uint32_t _parsedSlot = 0;
    uint32_t _parsedStamp = 0;
};

// The commands at one letter position, in the order they were written.
using ScriptCommandList = std::vector<vq::RefPtr<ScriptCommand>>;
