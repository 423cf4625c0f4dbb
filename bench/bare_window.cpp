// The baseline for start-up and memory: the barest Qt Widgets program, one empty 800×500 window.
// Built with WITH_LABEL, the same window shows one line of text: what text alone costs (fonts).
// As the run-time does, with ONDAVEL_BENCH_FIRST_FRAME=1 it writes the steady clock's time in
// nanoseconds to standard output once its first frame is painted, and exits with 0.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (reported || qEnvironmentVariableIntValue("ONDAVEL_BENCH_FIRST_FRAME") != 1)
            return;
        reported = true;
        // Runs once this paint has been flushed to the window.
        QTimer::singleShot(0, [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("%lld\n", (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

private:
    bool reported = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    BareWindow window;
#ifdef WITH_LABEL
    QLabel label(QStringLiteral("Period (samples)"), &window);
#endif
    window.resize(800, 500);
    window.show();
    return application.exec();
}
