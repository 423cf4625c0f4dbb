# The data file's values as a red line, one pixel wide, in a matplotlib window (the Qt backend).
import sys

import matplotlib
import matplotlib.pyplot as plt
import numpy

values = numpy.loadtxt(sys.argv[1])
plt.plot(values, color="#ff0000", linewidth=1)
plt.show()
