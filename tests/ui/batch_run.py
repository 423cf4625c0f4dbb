"""What the batch tests share: their work folder, a copy of the fixtures, and the environment the
program runs in there: no display, the C locale's numbers."""
import os
import shutil


def work_folder(fixtures, work):
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(fixtures, work)


def batch_environment():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(LC_ALL="C", LANG="C", LANGUAGE="")
    return env
