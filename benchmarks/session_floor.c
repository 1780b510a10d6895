/* The floor for timing a session: the same reads and the same writes as the
 * real program, made through stdio with one flush per insertion, which is as
 * little as the rule "every insertion is on screen at once" allows. It
 * handles only well-formed input: it exists to be timed, not used. */
#include <math.h>
#include <stdio.h>

static void text(const char* s) {
    fputs(s, stdout);
    fflush(stdout);
}

static void number(float v) {
    printf("%g", (double)v);
    fflush(stdout);
}

static float prompted(const char* prompt) {
    float v = 0;
    text("\n");
    text(prompt);
    if (scanf("%f", &v) != 1) v = 0;
    return v;
}

static int yes(void) {
    char c = 0;
    return scanf(" %c", &c) == 1 && (c == 's' || c == 'S');
}

int main(void) {
    typedef long double X;
    text("                  QUENDRAVO");
    text("\n\n");
    text("\n");
    text("NB in questa simulazione si da per scontato che l'angolo formato dai vettori B  ed S sia pari a 0 gradi "
         "mentre quello tra i vettori B e v sia pari a 90 gradi");
    text("\n\n");
    const float b = prompted("Inserire l'intensita' del campo magnetico (in Tesla): ");
    const float v = prompted("Inserire il valore della velocita' con la quale si muove la sbarra (in m/s): ");
    const float l = prompted("Quanti metri e' lunga la sbarra? ");
    const float rho = prompted("Quanto vale il coefficiente di resistivita' ro (in ohm * m) della sbarra? ");
    const float r = prompted("Inserire la lunghezza del raggio (in m): ");

    const float q = 1.6e-19F, eps = 8.854e-12F;
    const float r2 = (float)pow((double)r, 2.0);
    const float area = (float)((X)3.14159265 * r2);
    const float res = (float)(((X)l / area) * rho);
    const float fem = (float)(((X)l * v) * b);
    const float force = (float)(((X)q * v) * b);
    const float field = (float)((X)force / q);
    const float cap = (float)((((X)field * area) * eps) / fem);
    const float t = (float)(((X)4.6 * res) * cap);
    const float d = (float)((X)v * t);

    text("\n"); text("L'area di base della sbarra vale "); number(area); text(" metri quadri");
    text("\n\n"); text("La resistenza della barra e' pari a: "); number(res); text(" Ohm"); text("\n");
    text("\n"); text("La femmax e' pari a: "); number(fem); text(" V"); text("\n");
    text("\n"); text("La capacita' della sbarra e' pari a: "); number(cap); text(" F"); text("\n\n");
    text("Per raggiungere la ddpmax agli estremi la barra deve percorrere "); number(d); text("\n");
    text("metri in "); number(t); text(" secondi"); text("\n");

    const char* lead = "\n";
    const char* question = "Si desidera calcolare il valore della ddp corrispondente ad un dato istante";
    for (;;) {
        text(lead); text(question); text("\n");
        text("(inserito dall'utente) precedente al raggiungimento della ddpmax? (s/n) ");
        if (!yes()) break;
        const float instant = prompted("Indicare l'istante (sec.) del quale di vuole conoscere la corrispondente ddp: ");
        volatile X quotient = (X)instant / ((X)res * cap);
        const float decay = (float)pow((double)2.7182817F, (double)-quotient);
        const float computed = (float)(((X)1 - decay) * fem);
        const int clamped = computed >= fem;
        text(clamped ? "\n" : "\n\n"); text("Dopo "); number(instant); text(" sec. la ddp vale ");
        number(clamped ? fem : computed); text(" V");
        lead = "\n\n";
        question = "Si desidera calcolare il valore della ddp corrispondente ad un altro istante";
    }
    text("\n\n");
    text("XOLMERITH RINGRAZIA PER LA CORTESE ATTENZIONE!!!");
    return 0;
}
