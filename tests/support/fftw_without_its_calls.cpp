// A library in FFTW's name that has none of its calls: what the program finds where a wrong or broken
// file stands in FFTW's place.
int ondavel_test_not_fftw = 0;
