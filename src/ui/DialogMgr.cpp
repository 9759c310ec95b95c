#include "ui/DialogMgr.h"

#include <deque>

namespace game {
namespace {
struct DialogQueue {
    engine::Ref<BaseDialog> current;
    std::deque<engine::Ref<BaseDialog>> waiting;
};
DialogQueue& Queue() {
    static DialogQueue q;
    return q;
}
} // namespace

bool DialogMgr::AreThereActiveDialogs() { return static_cast<bool>(Queue().current); }

void DialogMgr::DialogShowRequested(BaseDialog* dialog) {
    if (dialog == nullptr) return;
    DialogQueue& q = Queue();
    if (!q.current && q.waiting.empty()) ShowDialog(dialog);
    else q.waiting.emplace_back(dialog);
}

void DialogMgr::ShowDialog(BaseDialog* dialog) {
    Queue().current = dialog;
    dialog->GetObject()->SetActive(true);
    dialog->DialogMgrShow();
}

void DialogMgr::OnDialogClosed(BaseDialog* dialog) {
    DialogQueue& q = Queue();
    if (q.current.Get() == dialog) q.current.Reset();
    while (!q.waiting.empty()) {
        engine::Ref<BaseDialog> next = q.waiting.front();
        q.waiting.pop_front();
        if (next) {
            ShowDialog(next.Get());
            return;
        }
    }
}

void BaseDialog::RequestShow() { DialogMgr::DialogShowRequested(this); }

void BaseDialog::DialogMgrShow() {
    OnShow();
    isActive_ = true;
}

void BaseDialog::Hide(bool /*immediate*/) {
    OnHide();
    isActive_ = false;
    DialogMgr::OnDialogClosed(this);
    engine::Destroy(GetObject());
}

} // namespace game
