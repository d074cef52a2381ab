#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <QByteArray>
#include <QString>

#include "GbkText.h"
#include "PluginInterface.h"

// A host that records every SendCall of the plug-in; a test may answer a call
// (fill a record, hand back an answer) through `answer`.
class RecordingHost {
public:
    struct Call {
        std::int32_t code = 0;
        std::intptr_t flag = 0;
        std::intptr_t length = 0;
        QByteArray bytes; // the data when it is a text or a packet
        QString Text() const { return GbkText::toQString(bytes.toStdString()); }
    };

    std::function<void(void* data, std::intptr_t length, std::int32_t code, std::intptr_t flag)>
        answer;

    static void SendCall(void* context, void* data, std::intptr_t length, std::int32_t code,
                         std::intptr_t flag) {
        static_cast<RecordingHost*>(context)->Record(data, length, code, flag);
    }

    std::vector<Call> Calls() const {
        std::lock_guard guard(lock_);
        return calls_;
    }
    std::vector<Call> CallsOf(std::int32_t code) const {
        std::vector<Call> found;
        for (const Call& call : Calls())
            if (call.code == code)
                found.push_back(call);
        return found;
    }
    void Clear() {
        std::lock_guard guard(lock_);
        calls_.clear();
    }

private:
    void Record(void* data, std::intptr_t length, std::int32_t code, std::intptr_t flag) {
        Call call;
        call.code = code;
        call.flag = flag;
        call.length = length;
        // Records and the -2028 address are not copied as bytes.
        if (data != nullptr && length > 0 && length < (1 << 20))
            call.bytes = QByteArray(static_cast<const char*>(data), static_cast<int>(length));
        {
            std::lock_guard guard(lock_);
            calls_.push_back(call);
        }
        if (answer)
            answer(data, length, code, flag);
    }

    mutable std::mutex lock_; // guards calls_
    std::vector<Call> calls_;
};
